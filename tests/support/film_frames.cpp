/*
 * Makes pictures for film tests, either from a colour function or by running a garden with fixed
 * scenery and copying its frame between ticks.
 */
#include "support/film_frames.h"

#include "app/garden.h"
#include "app/mouse_tools.h"

TBitmap FrameOf(int32_t width, int32_t height,
                const std::function<uint32_t(int32_t, int32_t)>& colour) {
    TBitmap frame;
    frame.SetSize(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            frame.ScanLine(y)[x] = colour(x, y);
        }
    }
    return frame;
}

std::vector<TBitmap> ColonyFrames(int count) {
    TGarden garden;
    garden.Start();
    garden.Press(300, 230, TTool::Food);
    garden.Press(200, 230, TTool::Nest);
    garden.Press(420, 220, TTool::Nest);
    garden.Press(260, 215, TTool::Obstacle);
    garden.Press(350, 240, TTool::Obstacle);
    std::vector<TBitmap> frames;
    for (int i = 0; i < count; ++i) {
        // One tick before the first frame and four before each later one: three frames show ticks
        // 1, 5 and 9.
        for (int tick = 0; tick < (i == 0 ? 1 : 4); ++tick) {
            garden.Tick();
        }
        const TBitmap& frame = garden.World().Map().Frame().Bitmap();
        // Copies the pixels out, because the map's own bitmap changes as the garden goes on.
        frames.push_back(FrameOf(frame.Width(), frame.Height(),
                                 [&](int32_t x, int32_t y) { return frame.ScanLine(y)[x]; }));
    }
    return frames;
}

const TGifPalette& SmallPalette() {
    static const TGifPalette palette({0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF});
    return palette;
}

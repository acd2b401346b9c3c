/*
 * Compares the map's Render with a bare loop that writes the same ant pixels. AntPixelWrites
 * records the addresses and colours once, ComposeLimit replays them, and MeasureRenderLimit times
 * both in turn and keeps the best time of each. The records point into the map's frame and
 * background, so they hold only while those bitmaps stay in place and the ants stay as they are.
 */
#include "runner/render_limit.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include "colony/hormiguita.h"

namespace {

using TClock = std::chrono::steady_clock;

template <class TWork> double SecondsOf(TWork work) {
    const TClock::time_point start = TClock::now();
    work();
    return std::chrono::duration<double>(TClock::now() - start).count();
}

} // namespace

std::vector<TPixelWrite> AntPixelWrites(TMap& map) {
    std::vector<TPixelWrite> writes;
    TDrawing& frame = map.FrameForWriting();
    for (int32_t row = 0; row < map.Rows(); ++row) {
        for (int32_t column = 0; column < map.Cols(); ++column) {
            for (const TMapObject* object : map.Cell(row, column).List()) {
                if (object->Kind() == TObjectKind::Ant) {
                    // The cast rests on the Kind test just before it. Pixels shared by several
                    // ants are recorded once for each.
                    static_cast<const THormiguita&>(*object).ForEachPixel(
                        frame.Width(), frame.Height(), [&](int32_t x, int32_t y, TPixel color) {
                            writes.push_back(TPixelWrite{frame.Line(y) + x,
                                                         map.Background().Line(y) + x, color});
                        });
                }
            }
        }
    }
    return writes;
}

// Colours are written in list order, so where ants overlap the last entry stays.
void ComposeLimit(const std::vector<TPixelWrite>& writes) {
    for (const TPixelWrite& write : writes) {
        *write.Address = *write.Background;
    }
    for (const TPixelWrite& write : writes) {
        *write.Address = write.Color;
    }
}

TRenderLimit MeasureRenderLimit(TMap& map, int32_t rounds) {
    // The baseline writes only where the ants drew, the background under them first, so the
    // frame still differs from the background only where the last Render drew, and the next
    // Render puts back just that, as in every tick.
    const std::vector<TPixelWrite> writes = AntPixelWrites(map);
    map.Render();
    TRenderLimit limit;
    // Infinity lets the first round set both times; at least one round is needed for a meaningful
    // ratio.
    limit.RenderSeconds = std::numeric_limits<double>::infinity();
    limit.BaselineSeconds = std::numeric_limits<double>::infinity();
    for (int32_t round = 0; round < rounds; ++round) {
        // The minimum is kept because interruptions can only lengthen a round.
        limit.RenderSeconds = std::min(limit.RenderSeconds, SecondsOf([&] { map.Render(); }));
        limit.BaselineSeconds =
            std::min(limit.BaselineSeconds, SecondsOf([&] { ComposeLimit(writes); }));
    }
    map.FrameForWriting();
    map.Render();
    // 0.003 s against 0.002 s gives 1.5; a baseline too short for the clock, as with no ants,
    // gives 0.
    limit.Ratio = limit.BaselineSeconds > 0.0 ? limit.RenderSeconds / limit.BaselineSeconds : 0.0;
    return limit;
}

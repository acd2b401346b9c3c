#include "runner/filming.h"

#include <algorithm>

#include "platform/gif_writer.h"
#include "platform/numbered_png.h"

namespace {

constexpr int32_t ShortestDelay = 2;
constexpr int32_t LongestDelay = 65535;

/// One tick and what follows it.
void Tick(TGarden& garden, TFrameUse frame, const TAfterTick& afterTick) {
    garden.Tick(frame);
    if (afterTick) {
        afterTick();
    }
}

/// Runs Every * Frames ticks and hands the frame composed by the first tick of every Every, or
/// its picture, to Keep, with its number from 0; the other ticks compose none.
template <class TKeep>
void RunFilmed(TGarden& garden, int64_t every, int64_t frames, const TAfterTick& afterTick,
               const TPictureOf& picture, TKeep keep) {
    for (int64_t frame = 0; frame < frames; ++frame) {
        Tick(garden, TFrameUse::Compose, afterTick);
        const TGarden& filmed = garden;
        keep(frame, picture ? picture(filmed) : filmed.World().Map().Frame().Bitmap());
        for (int64_t tick = 1; tick < every; ++tick) {
            Tick(garden, TFrameUse::Skip, afterTick);
        }
    }
}

} // namespace

int32_t FilmFrameDelay(int64_t every) {
    // Every * 100 / FilmTicksPerSecond hundredths, rounded to the nearest; Every is at most a
    // billion, so the product stays far inside 64 bits.
    const int64_t hundredths = (every * 100 + FilmTicksPerSecond / 2) / FilmTicksPerSecond;
    return static_cast<int32_t>(std::clamp<int64_t>(hundredths, ShortestDelay, LongestDelay));
}

void Film(TGarden& garden, const std::string& path, int64_t every, int64_t frames,
          const TGifPalette& palette, const TAfterTick& afterTick, const TPictureOf& picture) {
    const TDrawing& frame = garden.World().Map().Frame();
    TGifWriter writer(path, frame.Width(), frame.Height(), FilmFrameDelay(every), palette);
    RunFilmed(garden, every, frames, afterTick, picture,
              [&writer](int64_t, const TBitmap& bitmap) { writer.AddFrame(bitmap); });
    writer.Finish();
}

void FilmFrames(TGarden& garden, const std::string& directory, int64_t every, int64_t frames,
                const TAfterTick& afterTick, const TPictureOf& picture) {
    RunFilmed(garden, every, frames, afterTick, picture,
              [&directory](int64_t number, const TBitmap& bitmap) {
                  WriteNumberedPng(directory, static_cast<uint32_t>(number), bitmap);
              });
}

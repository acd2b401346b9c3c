#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/garden.h"
#include "platform/gif_palette.h"

// Films of the colony at work: the film and frames commands run their ticks themselves and keep
// every K-th frame as the tick composed it, the first one after the first of those ticks.

/// The ticks of film time per second of playing time.
constexpr int32_t FilmTicksPerSecond = 30;

/// The delay of each film frame in hundredths of a second: K ticks at FilmTicksPerSecond,
/// rounded, at least 2 (viewers show shorter delays slower) and at most GIF's 65535.
int32_t FilmFrameDelay(int64_t every);

/// What runs after each tick of a film, as after any other tick (a statistics row).
using TAfterTick = std::function<void()>;
/// What a film keeps of a filmed tick: a view's picture of the frame; none keeps the frame.
using TPictureOf = std::function<const TBitmap&(const TGarden&)>;

/// Runs Every * Frames ticks and writes every Every-th frame (or its picture) to a looping GIF
/// at Path, which appears only when complete; throws std::runtime_error naming the path.
void Film(TGarden& garden, const std::string& path, int64_t every, int64_t frames,
          const TGifPalette& palette, const TAfterTick& afterTick = {},
          const TPictureOf& picture = {});

/// Runs the same ticks and writes the frames (or their pictures) as Directory/000000.png, ...
/// into an existing directory; throws std::runtime_error naming the file that could not be
/// written.
void FilmFrames(TGarden& garden, const std::string& directory, int64_t every, int64_t frames,
                const TAfterTick& afterTick = {}, const TPictureOf& picture = {});

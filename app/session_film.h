#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/gif_palette.h"
#include "platform/gif_writer.h"
#include "platform/temporary_files.h"

/// The most frames a film of the window holds: five minutes of playing time.
constexpr int32_t MaxSessionFilmFrames = 9000;
/// How long each frame of such a film shows, in hundredths of a second: one tick at the 30
/// ticks per second that the runner's films play.
constexpr int32_t SessionFilmDelay = 3;

// A folder of the caller's own that a film grows in until it is saved, kept as long as the film.
class TFilmPlace {
public:
    virtual ~TFilmPlace() = default;
    /// The path of the file Name in the folder.
    virtual std::string FilePath(const std::string& name) const = 0;
};

// A film of the frames the garden composes, one per tick, written into a GIF at a work path as
// they come, so that a long film holds no frames in memory; saved under the name the user gives
// once it is complete. Destroyed, it leaves nothing at the work path.
class TSessionFilm {
public:
    /// Starts a film of frames of Width x Height in the palette's colours at WorkPath, a file
    /// in a directory of the caller's own; throws std::runtime_error when it cannot be written.
    TSessionFilm(std::string workPath, int32_t width, int32_t height, const TGifPalette& palette);
    /// The same in the file "film.gif" of Place, which the film keeps until it is gone.
    TSessionFilm(std::unique_ptr<TFilmPlace> place, int32_t width, int32_t height,
                 const TGifPalette& palette);
    ~TSessionFilm();
    TSessionFilm(const TSessionFilm&) = delete;
    TSessionFilm& operator=(const TSessionFilm&) = delete;

    /// Appends the frame unless the film is full.
    void Add(const TBitmap& frame);
    /// Whether it holds MaxSessionFilmFrames frames.
    bool Full() const { return FrameCount() >= MaxSessionFilmFrames; }
    int32_t FrameCount() const;
    /// Completes the film, the first time, and copies it to Path, which appears only when
    /// complete; throws std::runtime_error naming the path (or "the film has no frames"), after
    /// which another path may be tried.
    void SaveAs(const std::string& path);

private:
    std::unique_ptr<TFilmPlace> place_; ///< destroyed after everything in it
    std::string workPath_;
    TTemporaryNote workNote_; ///< the finished film at the work path, until it is removed
    std::unique_ptr<TGifWriter> writer_;
    bool finished_ = false;
};

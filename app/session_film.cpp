/*
 * Grows a GIF at a work path frame by frame and copies it to wherever the user saves it. Add hands
 * frames to the writer until the film is full or finished_ is set. The first SaveAs completes the
 * GIF and sets that flag; later calls only copy the same work file again, so a film can be saved
 * under several names but no longer grows.
 */
#include "app/session_film.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/output_file.h"

TSessionFilm::TSessionFilm(std::string workPath, int32_t width, int32_t height,
                           const TGifPalette& palette)
    : workPath_(std::move(workPath)), workNote_(workPath_, false),
      writer_(std::make_unique<TGifWriter>(workPath_, width, height, SessionFilmDelay, palette)) {}

TSessionFilm::TSessionFilm(std::unique_ptr<TFilmPlace> place, int32_t width, int32_t height,
                           const TGifPalette& palette)
    : TSessionFilm(place->FilePath("film.gif"), width, height, palette) {
    // Moved only here, since the delegated constructor's argument still calls place->FilePath.
    place_ = std::move(place);
}

TSessionFilm::~TSessionFilm() {
    // The writer lets go of the work file before its name is removed below.
    writer_.reset();
    if (finished_) {
        std::remove(workPath_.c_str());
    }
}

void TSessionFilm::Add(const TBitmap& frame) {
    if (!finished_ && !Full()) {
        writer_->AddFrame(frame);
    }
}

int32_t TSessionFilm::FrameCount() const {
    return writer_->FrameCount();
}

void TSessionFilm::SaveAs(const std::string& path) {
    if (!finished_) {
        if (FrameCount() == 0) {
            throw std::runtime_error("the film has no frames");
        }
        writer_->Finish();
        finished_ = true;
    }
    std::FILE* work = std::fopen(workPath_.c_str(), "rb");
    if (work == nullptr) {
        throw std::runtime_error("cannot read the film \"" + workPath_ +
                                 "\": " + std::strerror(errno));
    }
    TOutputFile file(path, "GIF");
    char buffer[65536];
    size_t count = 0;
    // Cleared so that a short fwrite that sets no errno is reported as EIO, not as some older
    // error.
    errno = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, work)) > 0) {
        if (std::fwrite(buffer, 1, count, file.File()) != count) {
            const int error = errno != 0 ? errno : EIO;
            std::fclose(work);
            file.Fail(std::strerror(error));
        }
    }
    const bool readFailed = std::ferror(work) != 0;
    std::fclose(work);
    if (readFailed) {
        file.Fail("the film could not be read back");
    }
    file.Commit();
}

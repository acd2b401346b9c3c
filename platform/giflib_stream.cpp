/*
 * Encodes pictures with giflib, which hands its bytes to the Write callback and so to the output
 * file's stdio handle. The caller sends the screen first, then each image followed by its lines,
 * and Close last. Failures leave through the output file's Fail, which discards the file and
 * throws. The output file is held by reference and must outlive the stream.
 */
#include "platform/giflib_stream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <gif_lib.h>

#include "platform/output_file.h"

namespace {

// The application extension that makes a browser or viewer play the film again and again.
constexpr char LoopApplication[] = "NETSCAPE2.0";
constexpr GifByteType LoopForEver[] = {1, 0, 0}; // sub-block 1: loop count 0 (for ever)

struct TColourMapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

class TGiflibStream final : public TGifStream {
public:
    explicit TGiflibStream(TOutputFile& file) : file_(file) {
        int error = 0;
        // Passing this makes it the handle's UserData, from which Write finds its way back to the
        // object.
        gif_ = EGifOpen(this, Write, &error);
        if (gif_ == nullptr) {
            file_.Fail(GifErrorString(error));
        }
        // Chooses GIF89a, the version that has the loop, delay and transparency extensions.
        EGifSetGifVersion(gif_, true);
    }
    ~TGiflibStream() override { CloseGif(); }
    TGiflibStream(const TGiflibStream&) = delete;
    TGiflibStream& operator=(const TGiflibStream&) = delete;

    void PutScreen(int32_t width, int32_t height, const std::vector<uint32_t>& table) override {
        std::vector<GifColorType> colours;
        for (const uint32_t colour : table) {
            // Each cast keeps the low eight bits: 0x00123456 becomes 0x12, 0x34 and 0x56.
            colours.push_back({static_cast<GifByteType>(colour >> 16),
                               static_cast<GifByteType>(colour >> 8),
                               static_cast<GifByteType>(colour)});
        }
        // giflib returns null unless the number of colours is a power of two. It copies the map
        // for the screen, so this one can be freed on return or when a Check throws.
        const std::unique_ptr<ColorMapObject, TColourMapDeleter> map(
            GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
        if (map == nullptr) {
            Fail("the colour table could not be made");
        }
        Check(EGifPutScreenDesc(gif_, width, height, 8, 0, map.get()));
        Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
        // The ending null is left out: the block is 11 bytes, eight for the application and three
        // for its code.
        Check(EGifPutExtensionBlock(gif_, sizeof LoopApplication - 1, LoopApplication));
        Check(EGifPutExtensionBlock(gif_, sizeof LoopForEver, LoopForEver));
        Check(EGifPutExtensionTrailer(gif_));
    }

    void PutImage(const TGifImage& image) override {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = image.Delay;
        control.TransparentColor =
            image.Transparent >= 0 ? image.Transparent : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        // A graphics control extension applies to the image that follows it, so it goes out just
        // before the image descriptor.
        Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
        Check(EGifPutImageDesc(gif_, image.Left, image.Top, image.Width, image.Height, false,
                               nullptr));
    }

    void PutLine(const uint8_t* indices, int32_t width) override {
        line_.assign(indices, indices + width); // giflib masks the line it is given
        Check(EGifPutLine(gif_, line_.data(), width));
    }

    void Close() override {
        int error = 0;
        const int result = EGifCloseFile(gif_, &error);
        // Cleared before anything throws, so that the destructor does not close the handle a
        // second time.
        gif_ = nullptr;
        // The kept reason comes first because it says more than giflib's error code.
        if (!writeError_.empty()) {
            file_.Fail(writeError_);
        }
        if (result == GIF_ERROR) {
            file_.Fail(GifErrorString(error));
        }
    }

private:
    static int Write(GifFileType* gif, const GifByteType* bytes, int length) {
        auto* stream = static_cast<TGiflibStream*>(gif->UserData);
        // Cleared so that an older error is not taken for this write's; EIO stands in when fwrite
        // sets none.
        errno = 0;
        const size_t written =
            std::fwrite(bytes, 1, static_cast<size_t>(length), stream->file_.File());
        if (written != static_cast<size_t>(length) && stream->writeError_.empty()) {
            stream->writeError_ = std::strerror(errno != 0 ? errno : EIO);
        }
        // The true count goes back, so that giflib notices a short write.
        return static_cast<int>(written);
    }

    void CloseGif() {
        if (gif_ != nullptr) {
            // The result is dropped: this runs in the destructor or when a failure is already
            // being reported.
            EGifCloseFile(gif_, nullptr);
            gif_ = nullptr;
        }
    }

    [[noreturn]] void Fail(const std::string& reason) {
        // Closing may still write to the file, so it comes before file_.Fail closes that.
        CloseGif();
        file_.Fail(reason);
    }

    // Fails the file when a giflib call failed, with the write's reason where there is one.
    void Check(int result) {
        if (result == GIF_ERROR) {
            // The text is chosen before Fail runs, while gif_ can still be read.
            Fail(!writeError_.empty() ? writeError_ : GifErrorString(gif_->Error));
        }
    }

    TOutputFile& file_;
    GifFileType* gif_ = nullptr;
    std::string writeError_; // the first failed write's reason
    std::vector<GifPixelType> line_;
};

} // namespace

std::unique_ptr<TGifStream> OpenGiflibStream(TOutputFile& file) {
    return std::make_unique<TGiflibStream>(file);
}

#include "platform/gif_writer.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <gif_lib.h>

#include "platform/output_file.h"

namespace {

constexpr int32_t MaxSide = 65535;
constexpr int32_t MaxDelay = 65535;

// The application extension that makes a browser or viewer play the film again and again.
constexpr char LoopApplication[] = "NETSCAPE2.0";
constexpr GifByteType LoopForEver[] = {1, 0, 0}; // sub-block 1: loop count 0 (for ever)

enum class TState { Open, Finished, Abandoned };

struct TColourMapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The smallest GIF colour table (a power of two) that holds the palette and the transparent
// index after it.
std::unique_ptr<ColorMapObject, TColourMapDeleter> ColourMap(const TGifPalette& palette) {
    const std::vector<uint32_t>& colours = palette.Colours();
    std::vector<GifColorType> table(static_cast<size_t>(1)
                                    << GifBitSize(static_cast<int>(colours.size()) + 1));
    for (size_t i = 0; i < colours.size(); ++i) {
        table[i] = {static_cast<GifByteType>(colours[i] >> 16),
                    static_cast<GifByteType>(colours[i] >> 8),
                    static_cast<GifByteType>(colours[i])};
    }
    return std::unique_ptr<ColorMapObject, TColourMapDeleter>(
        GifMakeMapObject(static_cast<int>(table.size()), table.data()));
}

std::string SizeText(int32_t width, int32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

struct TGifWriter::TEncoder {
    TOutputFile Output;
    TGifPalette Palette;
    int32_t Width;
    int32_t Height;
    int32_t Delay;
    uint8_t Transparent;
    GifFileType* Gif = nullptr;
    TState State = TState::Open;
    std::string WriteError;         // the first failed write's reason
    std::vector<uint32_t> Pixels;   // the last frame given
    std::vector<uint8_t> Indices;   // the palette index that the film shows at each pixel
    std::vector<uint8_t> Changed;   // 1 where the frame being written changes the index
    std::vector<GifPixelType> Line; // one row of the rectangle being written

    TEncoder(const std::string& path, int32_t width, int32_t height, int32_t delay,
             const TGifPalette& palette)
        : Output(path, "GIF"), Palette(palette), Width(width), Height(height), Delay(delay),
          Transparent(static_cast<uint8_t>(palette.Colours().size())),
          Pixels(static_cast<size_t>(width) * height), Indices(Pixels.size()),
          Changed(Pixels.size()), Line(static_cast<size_t>(width)) {}
    ~TEncoder() { CloseGif(); }
    TEncoder(const TEncoder&) = delete;
    TEncoder& operator=(const TEncoder&) = delete;

    static int Write(GifFileType* gif, const GifByteType* bytes, int length) {
        auto* encoder = static_cast<TEncoder*>(gif->UserData);
        const size_t written =
            std::fwrite(bytes, 1, static_cast<size_t>(length), encoder->Output.File());
        if (written != static_cast<size_t>(length) && encoder->WriteError.empty()) {
            encoder->WriteError = std::strerror(errno);
        }
        return static_cast<int>(written);
    }

    void CloseGif() {
        if (Gif != nullptr) {
            EGifCloseFile(Gif, nullptr);
            Gif = nullptr;
        }
    }

    // Throws for a call on a film that is finished or abandoned, and leaves it so.
    void CheckOpen() {
        if (State != TState::Open) {
            Output.Fail(State == TState::Finished ? "the film is already finished"
                                                  : "the film was abandoned after an error");
        }
    }

    [[noreturn]] void Abandon(const std::string& reason) {
        State = TState::Abandoned;
        CloseGif();
        Output.Fail(reason);
    }

    // Abandons the film when a giflib call failed, with the write's reason where there is one.
    void Check(int result) {
        if (result == GIF_ERROR) {
            Abandon(!WriteError.empty() ? WriteError : GifErrorString(Gif->Error));
        }
    }

    void Start() {
        int error = 0;
        Gif = EGifOpen(this, Write, &error);
        if (Gif == nullptr) {
            Abandon(GifErrorString(error));
        }
        EGifSetGifVersion(Gif, true);
        const auto map = ColourMap(Palette);
        if (map == nullptr) {
            Abandon("the colour table could not be made");
        }
        Check(EGifPutScreenDesc(Gif, Width, Height, 8, 0, map.get()));
        Check(EGifPutExtensionLeader(Gif, APPLICATION_EXT_FUNC_CODE));
        Check(EGifPutExtensionBlock(Gif, sizeof LoopApplication - 1, LoopApplication));
        Check(EGifPutExtensionBlock(Gif, sizeof LoopForEver, LoopForEver));
        Check(EGifPutExtensionTrailer(Gif));
    }

    void WriteImage(int32_t left, int32_t top, int32_t width, int32_t height, bool transparent) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = Delay;
        control.TransparentColor = transparent ? Transparent : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        Check(EGifPutExtension(Gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
        Check(EGifPutImageDesc(Gif, left, top, width, height, false, nullptr));
        for (int32_t y = top; y < top + height; ++y) {
            const size_t row = static_cast<size_t>(y) * Width;
            for (int32_t x = 0; x < width; ++x) {
                const size_t at = row + static_cast<size_t>(left + x);
                Line[static_cast<size_t>(x)] = Changed[at] != 0 ? Indices[at] : Transparent;
                Changed[at] = 0;
            }
            Check(EGifPutLine(Gif, Line.data(), width));
        }
    }

    void AddFirst(const TBitmap& frame) {
        for (int32_t y = 0; y < Height; ++y) {
            const uint32_t* in = frame.ScanLine(y);
            const size_t row = static_cast<size_t>(y) * Width;
            for (int32_t x = 0; x < Width; ++x) {
                Pixels[row + x] = in[x];
                Indices[row + x] = Palette.Nearest(in[x]);
                Changed[row + x] = 1;
            }
        }
        WriteImage(0, 0, Width, Height, false);
    }

    void AddChange(const TBitmap& frame) {
        int32_t left = Width;
        int32_t right = -1;
        int32_t top = Height;
        int32_t bottom = -1;
        const size_t rowBytes = static_cast<size_t>(Width) * sizeof(uint32_t);
        for (int32_t y = 0; y < Height; ++y) {
            const uint32_t* in = frame.ScanLine(y);
            const size_t row = static_cast<size_t>(y) * Width;
            if (std::memcmp(in, &Pixels[row], rowBytes) == 0) {
                continue;
            }
            for (int32_t x = 0; x < Width; ++x) {
                const size_t at = row + static_cast<size_t>(x);
                if (in[x] == Pixels[at]) {
                    continue;
                }
                Pixels[at] = in[x];
                const uint8_t index = Palette.Nearest(in[x]);
                if (index != Indices[at]) {
                    Indices[at] = index;
                    Changed[at] = 1;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = y;
                }
            }
        }
        if (right < 0) {
            // Nothing changed: a single transparent pixel carries the frame's delay.
            WriteImage(0, 0, 1, 1, true);
            return;
        }
        WriteImage(left, top, right - left + 1, bottom - top + 1, true);
    }
};

TGifWriter::TGifWriter(const std::string& path, int32_t width, int32_t height, int32_t delay,
                       const TGifPalette& palette) {
    const std::string failed = "cannot write the GIF file \"" + path + "\": ";
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) {
        throw std::runtime_error(failed + "a frame of " + SizeText(width, height) +
                                 " is not 1 to 65535 pixels on each side");
    }
    if (delay < 0 || delay > MaxDelay) {
        throw std::runtime_error(failed + "the delay " + std::to_string(delay) +
                                 " is not 0 to 65535 hundredths of a second");
    }
    encoder_ = std::make_unique<TEncoder>(path, width, height, delay, palette);
    encoder_->Start();
}

TGifWriter::~TGifWriter() = default;

void TGifWriter::AddFrame(const TBitmap& frame) {
    TEncoder& encoder = *encoder_;
    encoder.CheckOpen();
    if (frame.Width() != encoder.Width || frame.Height() != encoder.Height) {
        encoder.Abandon("a frame of " + SizeText(frame.Width(), frame.Height()) +
                        " does not fit a film of " + SizeText(encoder.Width, encoder.Height));
    }
    if (frameCount_ == 0) {
        encoder.AddFirst(frame);
    } else {
        encoder.AddChange(frame);
    }
    ++frameCount_;
}

void TGifWriter::Finish() {
    TEncoder& encoder = *encoder_;
    encoder.CheckOpen();
    if (frameCount_ == 0) {
        encoder.Abandon("the film has no frames");
    }
    encoder.CloseGif(); // writes the trailer
    if (!encoder.WriteError.empty()) {
        encoder.Abandon(encoder.WriteError);
    }
    try {
        encoder.Output.Commit();
    } catch (...) {
        encoder.State = TState::Abandoned;
        throw;
    }
    encoder.State = TState::Finished;
}

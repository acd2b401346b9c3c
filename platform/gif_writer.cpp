/*
 * Turns a sequence of bitmaps into a film by remembering the source pixels and the palette index
 * shown at each place. AddFrame checks the state and the size, then lets AddFirst or AddChange
 * update those buffers and mark what differs; WriteImage sends one rectangle to the stream and
 * clears the marks. The stream gets the screen from the constructor, an image and its lines for
 * each frame, and Close before the output is committed. After a failure the state is Abandoned,
 * and CheckOpen refuses further calls.
 */
#include "platform/gif_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/output_file.h"

namespace {

constexpr int32_t MaxSide = 65535;
constexpr int32_t MaxDelay = 65535;

enum class TState { Open, Finished, Abandoned };

// The smallest GIF colour table (a power of two) that holds the palette and the transparent
// index after it, the rest black.
std::vector<uint32_t> ColourTable(const TGifPalette& palette) {
    std::vector<uint32_t> table = palette.Colours();
    // One entry more than the palette has is asked for: 15 colours give bit_ceil(16) = 16 entries,
    // 16 colours give bit_ceil(17) = 32.
    table.resize(std::bit_ceil(table.size() + 1));
    return table;
}

std::string SizeText(int32_t width, int32_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

} // namespace

struct TGifWriter::TFilm {
    TOutputFile Output;
    // Members are destroyed in reverse order, and a stream may still write its ending while it is
    // destroyed, so the file must be open until then.
    std::unique_ptr<TGifStream> Stream; // goes before Output
    TGifPalette Palette;
    int32_t Width;
    int32_t Height;
    int32_t Delay;
    // The index just past the palette's last colour; it fits eight bits while the palette has at
    // most 255 colours.
    uint8_t Transparent;
    TState State = TState::Open;
    // Compared with the next frame, so that only pixels with a new colour need a palette search.
    std::vector<uint32_t> Pixels; // the last frame given
    std::vector<uint8_t> Indices; // the palette index that the film shows at each pixel
    std::vector<uint8_t> Changed; // 1 where the frame being written changes the index
    std::vector<uint8_t> Line;    // one row of the rectangle being written

    // The initialisers run in the order of the members: Output exists before the opener gets it,
    // and Pixels has its size before Indices and Changed ask for it. The width is widened before
    // the multiplication because 65535 x 65535 does not fit an int32_t.
    TFilm(const std::string& path, int32_t width, int32_t height, int32_t delay,
          const TGifPalette& palette, TGifStreamOpener open)
        : Output(path, "GIF"), Stream(open(Output)), Palette(palette), Width(width), Height(height),
          Delay(delay), Transparent(static_cast<uint8_t>(palette.Colours().size())),
          Pixels(static_cast<size_t>(width) * height), Indices(Pixels.size()),
          Changed(Pixels.size()), Line(static_cast<size_t>(width)) {}

    // Throws for a call on a film that is finished or abandoned, and leaves it so.
    void CheckOpen() {
        // After a successful Finish the output has nothing left to discard, so this Fail throws
        // without touching the finished file.
        if (State != TState::Open) {
            Output.Fail(State == TState::Finished ? "the film is already finished"
                                                  : "the film was abandoned after an error");
        }
    }

    [[noreturn]] void Abandon(const std::string& reason) {
        State = TState::Abandoned;
        // The stream goes before Fail closes the file, since ending the stream may still write to
        // it.
        Stream.reset();
        Output.Fail(reason);
    }

    // Runs a call of the stream; when it fails, the file is gone and so is the film.
    template <class TCall> void Put(TCall call) {
        try {
            call(*Stream);
        } catch (...) {
            State = TState::Abandoned;
            Stream.reset();
            throw;
        }
    }

    void Start() {
        Put([&](TGifStream& stream) { stream.PutScreen(Width, Height, ColourTable(Palette)); });
    }

    // A marked pixel is sent as its index, an unmarked one as the transparent index. Without
    // transparency every pixel of the rectangle must therefore be marked, as AddFirst does. The
    // rectangle must also hold every marked pixel, or a mark would be left over for the next
    // frame.
    void WriteImage(int32_t left, int32_t top, int32_t width, int32_t height, bool transparent) {
        // -1 tells the stream that the image has no transparent index.
        const TGifImage image{left, top, width, height, Delay, transparent ? Transparent : -1};
        Put([&](TGifStream& stream) { stream.PutImage(image); });
        for (int32_t y = top; y < top + height; ++y) {
            const size_t row = static_cast<size_t>(y) * Width;
            for (int32_t x = 0; x < width; ++x) {
                const size_t at = row + static_cast<size_t>(left + x);
                Line[static_cast<size_t>(x)] = Changed[at] != 0 ? Indices[at] : Transparent;
                Changed[at] = 0;
            }
            Put([&](TGifStream& stream) { stream.PutLine(Line.data(), width); });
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
        // These start values lie beyond the opposite edges, so the first change sets all four;
        // right stays -1 when there is none.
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
                // Stored even when the index stays the same, so that an unchanged pixel is not
                // searched again in the next frame.
                Pixels[at] = in[x];
                const uint8_t index = Palette.Nearest(in[x]);
                // Two colours may share a nearest palette entry; then the film looks the same and
                // the rectangle need not grow.
                if (index != Indices[at]) {
                    Indices[at] = index;
                    Changed[at] = 1;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    // Rows come from top to bottom, so the latest changed row is the lowest one.
                    bottom = y;
                }
            }
        }
        if (right < 0) {
            // Nothing changed: a single transparent pixel carries the frame's delay.
            WriteImage(0, 0, 1, 1, true);
            return;
        }
        // Both edges are included: changes at (3, 5) and (7, 6) give an image at (3, 5) that is 7
        // - 3 + 1 = 5 wide and 6 - 5 + 1 = 2 high.
        WriteImage(left, top, right - left + 1, bottom - top + 1, true);
    }
};

TGifWriter::TGifWriter(const std::string& path, int32_t width, int32_t height, int32_t delay,
                       const TGifPalette& palette, TGifStreamOpener open) {
    const std::string failed = "cannot write the GIF file \"" + path + "\": ";
    // Checked before TFilm is made, so that a bad size or delay neither opens a file nor allocates
    // the buffers.
    if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) {
        throw std::runtime_error(failed + "a frame of " + SizeText(width, height) +
                                 " is not 1 to 65535 pixels on each side");
    }
    if (delay < 0 || delay > MaxDelay) {
        throw std::runtime_error(failed + "the delay " + std::to_string(delay) +
                                 " is not 0 to 65535 hundredths of a second");
    }
    film_ = std::make_unique<TFilm>(path, width, height, delay, palette, open);
    film_->Start();
}

// Defined here because unique_ptr needs the complete TFilm to delete it.
TGifWriter::~TGifWriter() = default;

void TGifWriter::AddFrame(const TBitmap& frame) {
    TFilm& film = *film_;
    film.CheckOpen();
    if (frame.Width() != film.Width || frame.Height() != film.Height) {
        film.Abandon("a frame of " + SizeText(frame.Width(), frame.Height()) +
                     " does not fit a film of " + SizeText(film.Width, film.Height));
    }
    if (frameCount_ == 0) {
        film.AddFirst(frame);
    } else {
        film.AddChange(frame);
    }
    // Reached only when the whole frame was written, since a failure throws before it.
    ++frameCount_;
}

void TGifWriter::Finish() {
    TFilm& film = *film_;
    film.CheckOpen();
    if (frameCount_ == 0) {
        film.Abandon("the film has no frames");
    }
    // The stream must write its ending before Commit flushes and closes the file.
    film.Put([](TGifStream& stream) { stream.Close(); });
    // Put covers only calls of the stream, so a failed commit has to set the state here.
    try {
        film.Output.Commit();
    } catch (...) {
        film.State = TState::Abandoned;
        throw;
    }
    film.State = TState::Finished;
}

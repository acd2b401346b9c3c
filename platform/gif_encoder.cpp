/*
 * Builds the blocks of a GIF89a file in bytes_, which Flush writes to the output file and empties
 * at the end of each public call. PutScreen comes first, since it sets the table bits that
 * PutImage gives to a new LZW compressor. That compressor appends to the same buffer as PutLine
 * feeds it, and ends the image data itself once width times height indices have arrived, so Close
 * adds only the trailer.
 */
#include "platform/gif_encoder.h"

#include <bit>
#include <optional>
#include <string>

#include "platform/gif_lzw.h"
#include "platform/output_file.h"

namespace {

constexpr uint8_t ExtensionIntroducer = 0x21;
constexpr uint8_t ApplicationLabel = 0xFF;
constexpr uint8_t GraphicsControlLabel = 0xF9;
constexpr uint8_t ImageSeparator = 0x2C;
constexpr uint8_t Trailer = 0x3B;
constexpr uint8_t GlobalTable = 0x80;
constexpr uint8_t EightBitsPerChannel = 0x70;
constexpr uint8_t DoNotDispose = 1 << 2;
constexpr uint8_t HasTransparency = 1;
constexpr uint8_t NoTransparentIndex = 0xFF; // giflib's byte for no transparent index

class TGifEncoder final : public TGifStream {
public:
    explicit TGifEncoder(TOutputFile& file) : file_(file) {}

    void PutScreen(int32_t width, int32_t height, const std::vector<uint32_t>& table) override {
        // Holds for powers of two only: 256 colours give 8 bits. The header stores one less, 7,
        // which readers take as 2 to the power 7 + 1.
        tableBits_ = std::countr_zero(table.size());
        bytes_ = "GIF89a";
        Put16(width);
        Put16(height);
        Put(GlobalTable | EightBitsPerChannel | static_cast<uint8_t>(tableBits_ - 1));
        Put(0); // the background's index
        Put(0); // no aspect ratio
        for (const uint32_t colour : table) {
            Put(static_cast<uint8_t>(colour >> 16));
            Put(static_cast<uint8_t>(colour >> 8));
            Put(static_cast<uint8_t>(colour));
        }
        // NETSCAPE2.0's sub-block 1 holds the loop count, 0 for ever.
        Put(ExtensionIntroducer);
        Put(ApplicationLabel);
        Put(11);
        bytes_ += "NETSCAPE2.0";
        // A sub-block of 3 bytes (the id 1 and a 16-bit loop count of 0), then the empty sub-block
        // that ends the extension.
        bytes_ += {3, 1, 0, 0, 0};
        Flush();
    }

    void PutImage(const TGifImage& image) override {
        Put(ExtensionIntroducer);
        Put(GraphicsControlLabel);
        Put(4);
        Put(DoNotDispose | (image.Transparent >= 0 ? HasTransparency : 0));
        Put16(image.Delay);
        Put(image.Transparent >= 0 ? static_cast<uint8_t>(image.Transparent) : NoTransparentIndex);
        Put(0);
        Put(ImageSeparator);
        Put16(image.Left);
        Put16(image.Top);
        Put16(image.Width);
        Put16(image.Height);
        Put(0); // no local colour table, not interlaced
        // The product is taken in 64 bits so that a large image cannot overflow it.
        lzw_.emplace(tableBits_, static_cast<int64_t>(image.Width) * image.Height, bytes_);
        Flush();
    }

    void PutLine(const uint8_t* indices, int32_t width) override {
        lzw_->Add(indices, width);
        Flush();
    }

    void Close() override {
        Put(Trailer);
        Flush();
    }

private:
    void Put(uint8_t byte) { bytes_.push_back(static_cast<char>(byte)); }
    // GIF stores numbers low byte first: 300 goes out as 0x2C, 0x01.
    void Put16(int32_t value) {
        Put(static_cast<uint8_t>(value));
        Put(static_cast<uint8_t>(value >> 8));
    }
    void Flush() {
        file_.Write(bytes_);
        bytes_.clear();
    }

    TOutputFile& file_;
    int tableBits_ = 1;
    std::string bytes_;          // what is still to be written
    // The compressor keeps a reference to bytes_, so the buffer is declared before it and outlives
    // it.
    std::optional<TGifLzw> lzw_; // the image being written
};

} // namespace

std::unique_ptr<TGifStream> OpenGifEncoder(TOutputFile& file) {
    return std::make_unique<TGifEncoder>(file);
}

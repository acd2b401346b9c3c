#include "platform/pictures.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <png.h>

// libjpeg and libpng report errors by jumping back to a setjmp point. Each jump target below
// is a small function whose own locals are never read after a jump, and whose callers own
// everything that needs releasing, so no destructor is skipped.

namespace {

// Pictures larger than this are refused instead of being allocated.
constexpr uint64_t MaxPixels = uint64_t{1} << 25;

uint32_t Pixel(uint8_t red, uint8_t green, uint8_t blue) {
    return (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
}

// ---- JPEG ----

struct TJpegErrors {
    jpeg_error_mgr Manager{};
    std::jmp_buf Jump{};
    char Message[JMSG_LENGTH_MAX] = {};
};

[[noreturn]] void JpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->Message);
    std::longjmp(errors->Jump, 1);
}

// A warning (level -1) means damaged data, such as a file cut short; it fails the picture.
// Trace messages (level 0 and above) are dropped.
void JpegMessage(j_common_ptr info, int level) {
    if (level < 0) {
        JpegFail(info);
    }
}

struct TJpegDecoder {
    TJpegErrors Errors;
    jpeg_decompress_struct Info{};
    TBitmap Picture;
    std::vector<JSAMPLE> Row;

    TJpegDecoder() {
        Info.err = jpeg_std_error(&Errors.Manager);
        Errors.Manager.error_exit = JpegFail;
        Errors.Manager.emit_message = JpegMessage;
    }
    ~TJpegDecoder() { jpeg_destroy_decompress(&Info); }
    TJpegDecoder(const TJpegDecoder&) = delete;
    TJpegDecoder& operator=(const TJpegDecoder&) = delete;
};

// False when libjpeg reported an error; the message is in decoder.Errors.Message.
bool RunJpeg(TJpegDecoder& decoder, std::span<const uint8_t> data) {
    if (setjmp(decoder.Errors.Jump) != 0) {
        return false;
    }
    jpeg_create_decompress(&decoder.Info);
    jpeg_mem_src(&decoder.Info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&decoder.Info, TRUE);
    if (uint64_t{decoder.Info.image_width} * decoder.Info.image_height > MaxPixels) {
        std::snprintf(decoder.Errors.Message, sizeof decoder.Errors.Message,
                      "the JPEG picture is too large (%u x %u)", decoder.Info.image_width,
                      decoder.Info.image_height);
        return false;
    }
    decoder.Info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decoder.Info);
    const JDIMENSION width = decoder.Info.output_width;
    const JDIMENSION height = decoder.Info.output_height;
    decoder.Picture.SetSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
    decoder.Row.resize(static_cast<size_t>(width) * 3);
    while (decoder.Info.output_scanline < height) {
        const JDIMENSION y = decoder.Info.output_scanline;
        JSAMPROW rows[1] = {decoder.Row.data()};
        jpeg_read_scanlines(&decoder.Info, rows, 1);
        uint32_t* out = decoder.Picture.ScanLine(static_cast<int32_t>(y));
        for (JDIMENSION x = 0; x < width; ++x) {
            const JSAMPLE* rgb = decoder.Row.data() + static_cast<size_t>(x) * 3;
            out[x] = Pixel(rgb[0], rgb[1], rgb[2]);
        }
    }
    jpeg_finish_decompress(&decoder.Info);
    return true;
}

// ---- BMP ----

class TByteReader {
public:
    explicit TByteReader(std::span<const uint8_t> data) : data_(data) {}

    bool Has(uint64_t offset, uint64_t length) const {
        return offset <= data_.size() && length <= data_.size() - offset;
    }
    uint16_t U16(size_t offset) const {
        return static_cast<uint16_t>(data_[offset] | data_[offset + 1] << 8);
    }
    uint32_t U32(size_t offset) const {
        return uint32_t{data_[offset]} | uint32_t{data_[offset + 1]} << 8 |
               uint32_t{data_[offset + 2]} << 16 | uint32_t{data_[offset + 3]} << 24;
    }
    int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }

private:
    std::span<const uint8_t> data_;
};

[[noreturn]] void BmpFail(const std::string& what) {
    throw std::runtime_error("bitmap picture: " + what);
}

// ---- PNG ----

struct TPngEncoder {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    std::vector<png_byte> Row;
    std::string Message;

    ~TPngEncoder() {
        if (Png != nullptr) {
            png_destroy_write_struct(&Png, &Info);
        }
    }
};

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string PngFailure(const std::string& path) {
    return "cannot write the PNG file \"" + path + "\": ";
}

void PngError(png_structp png, png_const_charp message) {
    static_cast<TPngEncoder*>(png_get_error_ptr(png))->Message = message;
    png_longjmp(png, 1);
}

void PngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// False when libpng reported an error; the message is in encoder.Message.
bool RunPng(TPngEncoder& encoder, std::FILE* file, const TBitmap& bitmap) {
    if (setjmp(png_jmpbuf(encoder.Png)) != 0) {
        return false;
    }
    png_init_io(encoder.Png, file);
    png_set_IHDR(encoder.Png, encoder.Info, static_cast<png_uint_32>(bitmap.Width()),
                 static_cast<png_uint_32>(bitmap.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(encoder.Png, encoder.Info);
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        const uint32_t* pixels = bitmap.ScanLine(y);
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            png_byte* rgb = encoder.Row.data() + static_cast<size_t>(x) * 3;
            rgb[0] = static_cast<png_byte>(pixels[x] >> 16);
            rgb[1] = static_cast<png_byte>(pixels[x] >> 8);
            rgb[2] = static_cast<png_byte>(pixels[x]);
        }
        png_write_row(encoder.Png, encoder.Row.data());
    }
    png_write_end(encoder.Png, nullptr);
    return true;
}

} // namespace

TBitmap DecodeJpeg(std::span<const uint8_t> data) {
    TJpegDecoder decoder;
    if (!RunJpeg(decoder, data)) {
        throw std::runtime_error(std::string("background picture: ") + decoder.Errors.Message);
    }
    return std::move(decoder.Picture);
}

TBitmap DecodeBmp(std::span<const uint8_t> data) {
    constexpr size_t FileHeaderSize = 14;
    constexpr size_t InfoHeaderSize = 40;
    const TByteReader bytes(data);
    if (!bytes.Has(0, FileHeaderSize + InfoHeaderSize) || data[0] != 'B' || data[1] != 'M') {
        BmpFail("not a BMP file");
    }
    const uint32_t pixelOffset = bytes.U32(10);
    const uint32_t headerSize = bytes.U32(FileHeaderSize);
    const int32_t width = bytes.I32(FileHeaderSize + 4);
    const int32_t height = bytes.I32(FileHeaderSize + 8);
    const uint16_t planes = bytes.U16(FileHeaderSize + 12);
    const uint16_t bitsPerPixel = bytes.U16(FileHeaderSize + 14);
    const uint32_t compression = bytes.U32(FileHeaderSize + 16);
    if (headerSize < InfoHeaderSize || !bytes.Has(FileHeaderSize, headerSize)) {
        BmpFail("unsupported or damaged BMP header");
    }
    if (planes != 1 || (bitsPerPixel != 24 && bitsPerPixel != 32) || compression != 0) {
        BmpFail("only uncompressed 24- and 32-bit BMP files are supported");
    }
    const uint64_t rows = height < 0 ? -int64_t{height} : int64_t{height};
    if (width <= 0 || rows == 0 || uint64_t(width) * rows > MaxPixels) {
        BmpFail("invalid BMP size " + std::to_string(width) + " x " + std::to_string(height));
    }
    const uint64_t bytesPerPixel = bitsPerPixel / 8;
    const uint64_t stride = (uint64_t(width) * bytesPerPixel + 3) / 4 * 4;
    if (pixelOffset < FileHeaderSize + headerSize || !bytes.Has(pixelOffset, stride * rows)) {
        BmpFail("the BMP file is truncated or its pixel offset is wrong");
    }
    TBitmap picture;
    picture.SetSize(width, static_cast<int32_t>(rows));
    for (uint64_t row = 0; row < rows; ++row) {
        const uint64_t y = height < 0 ? row : rows - 1 - row;
        const uint8_t* in = data.data() + pixelOffset + row * stride;
        uint32_t* out = picture.ScanLine(static_cast<int32_t>(y));
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* bgr = in + static_cast<size_t>(x) * bytesPerPixel;
            out[x] = Pixel(bgr[2], bgr[1], bgr[0]);
        }
    }
    return picture;
}

void WritePng(const std::string& path, const TBitmap& bitmap) {
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) {
        throw std::runtime_error(PngFailure(path) + "the picture is empty");
    }
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(path.c_str(), "wb"));
    if (file == nullptr) {
        throw std::runtime_error(PngFailure(path) + std::strerror(errno));
    }
    WritePng(file.get(), path, bitmap);
    if (std::fclose(file.release()) != 0) {
        throw std::runtime_error(PngFailure(path) + std::strerror(errno));
    }
}

void WritePng(std::FILE* file, const std::string& path, const TBitmap& bitmap) {
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) {
        throw std::runtime_error(PngFailure(path) + "the picture is empty");
    }
    TPngEncoder encoder;
    encoder.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoder, PngError, PngWarning);
    if (encoder.Png != nullptr) {
        encoder.Info = png_create_info_struct(encoder.Png);
    }
    if (encoder.Info == nullptr) {
        throw std::runtime_error(PngFailure(path) + "libpng could not be initialised");
    }
    encoder.Row.resize(static_cast<size_t>(bitmap.Width()) * 3);
    if (!RunPng(encoder, file, bitmap)) {
        throw std::runtime_error(PngFailure(path) + encoder.Message);
    }
}

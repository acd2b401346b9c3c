#include "platform/pictures.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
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

// The error pointer of every libpng struct here is the std::string that takes the message.
void PngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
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

struct TPngDecoder {
    png_structp Png = nullptr;
    png_infop Info = nullptr;
    std::span<const uint8_t> Data;
    size_t Next = 0; // the first byte of Data that libpng has not read yet
    TBitmap Picture;
    std::string Message;

    TPngDecoder() = default;
    ~TPngDecoder() {
        if (Png != nullptr) {
            png_destroy_read_struct(&Png, &Info, nullptr);
        }
    }
    TPngDecoder(const TPngDecoder&) = delete;
    TPngDecoder& operator=(const TPngDecoder&) = delete;
};

void ReadPngData(png_structp png, png_bytep out, size_t length) {
    auto* decoder = static_cast<TPngDecoder*>(png_get_io_ptr(png));
    if (length > decoder->Data.size() - decoder->Next) {
        png_error(png, "the data is truncated");
    }
    std::memcpy(out, decoder->Data.data() + decoder->Next, length);
    decoder->Next += length;
}

// Asks libpng for rows of 8-bit R, G, B, A samples whatever the picture's colour type, depth,
// transparency chunk and interlacing; returns the number of passes over the rows.
int RequestRgbaRows(png_structp png, png_infop info) {
    const png_byte type = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (transparency) {
        png_set_tRNS_to_alpha(png);
    }
    if (png_get_bit_depth(png, info) == 16) {
        png_set_scale_16(png);
    }
    if ((type & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    if ((type & PNG_COLOR_MASK_ALPHA) == 0 && !transparency) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    return png_set_interlace_handling(png);
}

// False when libpng reported an error; the message is in decoder.Message.
bool ReadPngHeader(TPngDecoder& decoder) {
    if (setjmp(png_jmpbuf(decoder.Png)) != 0) {
        return false;
    }
    png_set_read_fn(decoder.Png, &decoder, ReadPngData);
    png_set_sig_bytes(decoder.Png, static_cast<int>(decoder.Next));
    png_read_info(decoder.Png, decoder.Info);
    return true;
}

// Reads every pass into decoder.Picture, which has the picture's size, leaving the R, G, B, A
// bytes of each pixel in the four bytes of its word. False when libpng reported an error; the
// message is in decoder.Message.
bool ReadPngPixels(TPngDecoder& decoder) {
    if (setjmp(png_jmpbuf(decoder.Png)) != 0) {
        return false;
    }
    const int passes = RequestRgbaRows(decoder.Png, decoder.Info);
    png_read_update_info(decoder.Png, decoder.Info);
    for (int pass = 0; pass < passes; ++pass) {
        for (int32_t y = 0; y < decoder.Picture.Height(); ++y) {
            png_read_row(decoder.Png, reinterpret_cast<png_bytep>(decoder.Picture.ScanLine(y)),
                         nullptr);
        }
    }
    png_read_end(decoder.Png, nullptr);
    return true;
}

// A sample of the given opacity laid over black, rounded to the nearest step.
uint8_t OverBlack(uint8_t sample, uint8_t alpha) {
    return static_cast<uint8_t>((sample * alpha + 127) / 255);
}

// Turns the R, G, B, A bytes in each word into the word 0x00RRGGBB of the colour over black.
void ComposeOverBlack(TBitmap& picture) {
    for (int32_t y = 0; y < picture.Height(); ++y) {
        uint32_t* row = picture.ScanLine(y);
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const auto* rgba = reinterpret_cast<const uint8_t*>(row + x);
            const uint8_t alpha = rgba[3];
            row[x] = Pixel(OverBlack(rgba[0], alpha), OverBlack(rgba[1], alpha),
                           OverBlack(rgba[2], alpha));
        }
    }
}

} // namespace

TBitmap DecodeJpeg(std::span<const uint8_t> data) {
    TJpegDecoder decoder;
    if (!RunJpeg(decoder, data)) {
        throw std::runtime_error(std::string("background picture: ") + decoder.Errors.Message);
    }
    return std::move(decoder.Picture);
}

TBitmap DecodePng(std::span<const uint8_t> data) {
    constexpr size_t SignatureSize = 8;
    if (data.size() < SignatureSize || png_sig_cmp(data.data(), 0, SignatureSize) != 0) {
        throw std::runtime_error("PNG picture: not a PNG file");
    }
    TPngDecoder decoder;
    decoder.Data = data;
    decoder.Next = SignatureSize;
    decoder.Png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoder.Message, PngError, PngWarning);
    if (decoder.Png != nullptr) {
        decoder.Info = png_create_info_struct(decoder.Png);
    }
    if (decoder.Info == nullptr) {
        throw std::runtime_error("PNG picture: libpng could not be initialised");
    }
    if (!ReadPngHeader(decoder)) {
        throw std::runtime_error("PNG picture: " + decoder.Message);
    }
    const png_uint_32 width = png_get_image_width(decoder.Png, decoder.Info);
    const png_uint_32 height = png_get_image_height(decoder.Png, decoder.Info);
    if (uint64_t{width} * height > MaxPixels) {
        throw std::runtime_error("PNG picture: the picture is too large (" + std::to_string(width) +
                                 " x " + std::to_string(height) + ")");
    }
    decoder.Picture.SetSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!ReadPngPixels(decoder)) {
        throw std::runtime_error("PNG picture: " + decoder.Message);
    }
    ComposeOverBlack(decoder.Picture);
    return std::move(decoder.Picture);
}

void WritePng(std::FILE* file, const std::string& path, const TBitmap& bitmap) {
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) {
        throw std::runtime_error(PngFailure(path) + "the picture is empty");
    }
    TPngEncoder encoder;
    encoder.Png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoder.Message, PngError, PngWarning);
    if (encoder.Png != nullptr) {
        encoder.Info = png_create_info_struct(encoder.Png);
    }
    if (encoder.Info == nullptr) {
        throw std::runtime_error(PngFailure(path) + "libpng could not be initialised");
    }
    encoder.Row.resize(static_cast<size_t>(bitmap.Width()) * 3);
    errno = 0;
    if (!RunPng(encoder, file, bitmap)) {
        // libpng says only "Write Error" when the stream fails; the stream knows why.
        const int error = errno;
        throw std::runtime_error(PngFailure(path) + (std::ferror(file) != 0 && error != 0
                                                         ? std::string(std::strerror(error))
                                                         : encoder.Message));
    }
}

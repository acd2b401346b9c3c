/*
 * Encodes finished pictures to disk, JPEG through libjpeg and PNG through libpng's simplified
 * interface. Both PNG overloads pass their buffer and the matching pixel format to one helper,
 * while the JPEG writer feeds the encoder row by row. A failed open, encode or flush ends in the
 * same exception naming the path; libjpeg's errors first leave the C code by a long jump.
 */
#include "image_files.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The manager must stay the first member: LeaveEncoder gets a pointer to it and casts that back to
// the whole struct.
struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf escape{};
};

[[noreturn]] void LeaveEncoder(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->escape, 1);
}

[[noreturn]] void CannotWrite(const std::string& path) {
    throw std::runtime_error("cannot write " + path +
                             ": check that the output folder exists and is writable");
}

void WritePngFile(const std::string& path, int width, int height, png_uint_32 format,
                  const std::vector<uint8_t>& samples) {
    png_image info{};
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(width);
    info.height = static_cast<png_uint_32>(height);
    info.format = format;
    // The zero stride tells libpng that the rows are tightly packed, as in Image and RgbaImage.
    if (png_image_write_to_file(&info, path.c_str(), 0, samples.data(), 0, nullptr) == 0) {
        png_image_free(&info);
        CannotWrite(path);
    }
}

} // namespace

void WriteJpeg(const std::string& path, const Image& image, int quality) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        CannotWrite(path);
    }
    jpeg_compress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = LeaveEncoder;
    // An error in a libjpeg call below lands here with a non-zero value. Since info starts zeroed,
    // destroying it also works when creation itself failed.
    if (setjmp(errors.escape) != 0) {
        jpeg_destroy_compress(&info);
        CannotWrite(path);
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file.get());
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library's row type is not const, though the encoder only reads the samples.
        JSAMPROW row = const_cast<JSAMPROW>(image.At(0, static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // FileCloser drops the result of fclose, so a late write error has to be noticed while the
    // file is still open.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
        CannotWrite(path);
    }
}

void WritePng(const std::string& path, const Image& image) {
    WritePngFile(path, image.width, image.height, PNG_FORMAT_RGB, image.rgb);
}

void WritePng(const std::string& path, const RgbaImage& image) {
    WritePngFile(path, image.width, image.height, PNG_FORMAT_RGBA, image.rgba);
}

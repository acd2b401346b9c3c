/*
 * Compresses a picture of one repeated row into memory with libjpeg and returns the bytes as a
 * vector.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

/// A JPEG of one flat colour, encoded with libjpeg: three components, or one for grey.
inline std::vector<uint8_t> EncodeFlatJpeg(int width, int height,
                                           const std::vector<uint8_t>& colour) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    // The colour's length is the number of components, so it must hold one value for grey or three
    // for RGB.
    info.input_components = static_cast<int>(colour.size());
    info.in_color_space = colour.size() == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) {
        row.insert(row.end(), colour.begin(), colour.end());
    }
    // The same row serves for every line; libjpeg advances next_scanline itself as lines are
    // written.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The buffer was allocated by libjpeg and belongs to the caller, so it is copied and then
    // freed.
    std::vector<uint8_t> result(buffer, buffer + size);
    std::free(buffer);
    return result;
}

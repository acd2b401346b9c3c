/*
 * Saves a bitmap under a path, committing the output file only after the whole PNG is encoded.
 */
#include "platform/pictures.h"

#include <stdexcept>

#include "platform/output_file.h"

std::string PngFailure(const std::string& path) {
    return "cannot write the PNG file \"" + path + "\": ";
}

void WritePng(const std::string& path, const TBitmap& bitmap) {
    // Checked before the output file is opened, so an empty picture creates nothing.
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0) {
        throw std::runtime_error(PngFailure(path) + "the picture is empty");
    }
    TOutputFile file(path, "PNG");
    WritePng(file.File(), path, bitmap);
    file.Commit();
}

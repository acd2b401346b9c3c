/*
 * Writes one bitmap as PNG into an output file and commits it under a name made from its number.
 */
#include "platform/numbered_png.h"

#include <cstdio>
#include <filesystem>

#include "platform/output_file.h"
#include "platform/pictures.h"

std::string NumberedPngPath(const std::string& directory, uint32_t number) {
    // A uint32_t has at most ten digits, so with ".png" and the ending null the name needs 15
    // bytes at most.
    char name[16];
    std::snprintf(name, sizeof name, "%06u.png", number);
    return (std::filesystem::path(directory) / name).string();
}

std::string WriteNumberedPng(const std::string& directory, uint32_t number, const TBitmap& frame) {
    const std::string path = NumberedPngPath(directory, number);
    TOutputFile file(path, "PNG");
    WritePng(file.File(), path, frame);
    file.Commit();
    return path;
}

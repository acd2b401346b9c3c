#include "platform/pictures.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

struct TFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::string PngFailure(const std::string& path) {
    return "cannot write the PNG file \"" + path + "\": ";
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

#include "platform/output_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Tries this many temporary names before giving up.
constexpr int NameAttempts = 100;

/// A temporary name beside the target that no other file of this process uses at the same
/// time: the process, the file object and the attempt make it; creating it exclusively settles
/// the rest.
std::string TemporaryPath(const std::filesystem::path& target, const void* owner, int attempt) {
    const std::string name = "." + target.filename().string() + "." + std::to_string(getpid()) +
                             "-" + std::to_string(reinterpret_cast<uintptr_t>(owner)) + "-" +
                             std::to_string(attempt) + ".tmp";
    return (target.parent_path() / name).string();
}

} // namespace

TOutputFile::TOutputFile(std::string path, std::string kind)
    : path_(std::move(path)), kind_(std::move(kind)) {
    if (path_.empty()) {
        Fail("the path is empty");
    }
    struct stat status {};
    if (stat(path_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) {
            Fail(std::strerror(EISDIR));
        }
        file_ = std::fopen(path_.c_str(), "wb");
        if (file_ == nullptr) {
            Fail(std::strerror(errno));
        }
        return;
    }
    const std::filesystem::path target(path_);
    if (!target.has_filename()) {
        Fail(std::strerror(EISDIR));
    }
    int descriptor = -1;
    for (int attempt = 0; attempt < NameAttempts && descriptor < 0; ++attempt) {
        temporaryPath_ = TemporaryPath(target, this, attempt);
        descriptor = open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) {
            break;
        }
    }
    if (descriptor < 0) {
        const std::string reason = std::strerror(errno);
        temporaryPath_.clear();
        Fail(reason);
    }
    file_ = fdopen(descriptor, "wb");
    if (file_ == nullptr) {
        const std::string reason = std::strerror(errno);
        close(descriptor);
        Fail(reason);
    }
}

TOutputFile::~TOutputFile() {
    Discard();
}

void TOutputFile::Write(std::string_view bytes) {
    if (file_ == nullptr) {
        Fail("the file is closed");
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        Fail(std::strerror(errno != 0 ? errno : EIO));
    }
}

void TOutputFile::Commit() {
    if (file_ == nullptr) {
        Fail("the file is closed");
    }
    if (std::fflush(file_) != 0) {
        Fail(std::strerror(errno));
    }
    if (std::ferror(file_) != 0) {
        Fail("not all of it could be written");
    }
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) {
        Fail(std::strerror(errno));
    }
    if (!temporaryPath_.empty()) {
        if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
            Fail(std::strerror(errno));
        }
        temporaryPath_.clear();
    }
}

void TOutputFile::Fail(const std::string& reason) {
    Discard();
    throw std::runtime_error("cannot write the " + kind_ + " file \"" + path_ + "\": " + reason);
}

void TOutputFile::Discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporaryPath_.empty()) {
        unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

#include "platform/output_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_identity.h"
#include "platform/temporary_files.h"

namespace {

// Tries this many temporary names before giving up.
constexpr int NameAttempts = 100;

#ifdef O_PATH
constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

/// A short name beside the target that no other file of this process uses at the same time:
/// the process, the file object, the clock and the attempt make it; creating it exclusively
/// settles the rest. Short, so that a target's name of any allowed length leaves room for it.
std::string TemporaryName(const void* owner, int attempt) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t mixed = (reinterpret_cast<uintptr_t>(owner) >> 4) * 0x9E3779B97F4A7C15u ^
                           static_cast<uint64_t>(now.tv_nsec) ^
                           static_cast<uint64_t>(attempt) << 40;
    char name[40];
    std::snprintf(name, sizeof name, ".wusel-%x-%08x.tmp", static_cast<unsigned>(getpid()),
                  static_cast<unsigned>(mixed ^ (mixed >> 32)));
    return name;
}

} // namespace

TOutputFile::TOutputFile(std::string path, std::string kind)
    : path_(std::move(path)), kind_(std::move(kind)) {
    if (path_.empty()) {
        Fail("the path is empty");
    }
    std::string target;
    if (const int error = FollowLinks(path_, target); error != 0) {
        Fail(std::strerror(error));
    }
    struct stat status {};
    const bool exists = stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) {
            Fail(std::strerror(EISDIR));
        }
        file_ = std::fopen(target.c_str(), "wb");
        if (file_ == nullptr) {
            Fail(std::strerror(errno));
        }
        return;
    }
    OpenTemporary(target, exists, status.st_mode & 07777, status.st_uid, status.st_gid);
}

void TOutputFile::OpenTemporary(const std::string& target, bool exists, unsigned mode,
                                unsigned owner, unsigned group) {
    const std::filesystem::path file(target);
    if (!file.has_filename()) {
        Fail(std::strerror(EISDIR));
    }
    const std::string folder = file.parent_path().empty() ? "." : file.parent_path().string();
    directory_ = open(folder.c_str(), FolderFlags);
    if (directory_ < 0) {
        Fail(std::strerror(errno));
    }
    finalName_ = file.filename().string();
    int descriptor = -1;
    int error = 0;
    for (int attempt = 0; attempt < NameAttempts && descriptor < 0; ++attempt) {
        temporaryName_ = TemporaryName(this, attempt);
        // A name that is taken already gives way to the next attempt's.
        descriptor =
            MakeTemporaryFile(directory_, temporaryName_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              exists ? 0600 : 0666, slot_);
        error = errno;
        if (descriptor < 0 && error != EEXIST) {
            break;
        }
    }
    if (descriptor < 0) {
        temporaryName_.clear();
        Fail(std::strerror(error));
    }
    if (exists) {
        // The owner first: a change of owner clears the set-user and set-group bits.
        if (fchown(descriptor, owner, group) != 0) {
            [[maybe_unused]] const int ignored = fchown(descriptor, static_cast<uid_t>(-1), group);
        }
        fchmod(descriptor, mode);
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
    if (!temporaryName_.empty()) {
        if (renameat(directory_, temporaryName_.c_str(), directory_, finalName_.c_str()) != 0) {
            Fail(std::strerror(errno));
        }
        temporaryName_.clear();
    }
    Discard();
}

// Closed, renamed and opened again for appending under its name: a file renamed while open
// is not renamed on every target (node's files refuse it).
int TOutputFile::Publish() {
    if (temporaryName_.empty()) {
        if (file_ == nullptr || std::fflush(file_) != 0 || std::ferror(file_) != 0) {
            Fail(file_ == nullptr ? "the file is closed" : std::strerror(errno != 0 ? errno : EIO));
        }
        const int descriptor = dup(fileno(file_));
        if (descriptor < 0) {
            Fail(std::strerror(errno));
        }
        Discard();
        return descriptor;
    }
    const std::string name = finalName_;
    const int folder = dup(directory_);
    if (folder < 0) {
        Fail(std::strerror(errno));
    }
    try {
        Commit();
    } catch (...) {
        close(folder);
        throw;
    }
    const int descriptor = openat(folder, name.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    const int error = errno;
    close(folder);
    if (descriptor < 0) {
        Fail(std::strerror(error));
    }
    return descriptor;
}

void TOutputFile::Fail(const std::string& reason) {
    Discard();
    throw std::runtime_error("cannot write the " + kind_ + " file \"" + path_ + "\": " + reason);
}

// The note is forgotten before the folder's descriptor closes, so that the handlers never use
// a descriptor that has been reused.
void TOutputFile::Discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporaryName_.empty()) {
        unlinkat(directory_, temporaryName_.c_str(), 0);
        temporaryName_.clear();
    }
    ForgetTemporaryFile(slot_);
    slot_ = -1;
    if (directory_ >= 0) {
        close(directory_);
        directory_ = -1;
    }
}

void WriteOutputFile(const std::string& path, const std::string& kind, std::string_view bytes) {
    TOutputFile file(path, kind);
    file.Write(bytes);
    file.Commit();
}

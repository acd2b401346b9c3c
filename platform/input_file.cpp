/*
 * Opens the path first and examines the descriptor afterwards, so that the check and the later
 * reading concern the same file even if the path is changed in between.
 */
#include "platform/input_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TInputFileError::TInputFileError(const std::string& message) : std::runtime_error(message) {}

std::FILE* OpenInputFile(const std::string& path) {
    const auto fail = [&path](const std::string& reason) {
        throw TInputFileError("cannot read " + path + ": " + reason);
    };
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        fail(std::strerror(errno));
    }
    struct stat status {};
    std::string refusal;
    if (fstat(descriptor, &status) != 0) {
        refusal = std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        refusal = std::strerror(EISDIR);
    } else if (!S_ISREG(status.st_mode)) {
        refusal = "not a regular file (a pipe, a device or a socket)";
    } else if (fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
        refusal = std::strerror(errno);
    }
    // On success the stream owns the descriptor, and fclose closes it; on failure it is still this
    // function's to close.
    std::FILE* file = refusal.empty() ? fdopen(descriptor, "rb") : nullptr;
    if (file == nullptr) {
        if (refusal.empty()) {
            // Kept before close, which may change errno.
            refusal = std::strerror(errno);
        }
        close(descriptor);
        fail(refusal);
    }
    return file;
}

#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

// Input files that must be regular files: opened without waiting, so that a FIFO, a device or a
// socket in their place is refused at once instead of holding the reader up.

// A file that cannot be opened or is not a regular file; what() is "cannot read PATH: reason".
class TInputFileError : public std::runtime_error {
public:
    explicit TInputFileError(const std::string& message);
};

/// The regular file at Path opened for reading ("rb"), its descriptor back in blocking mode;
/// throws TInputFileError "cannot read PATH: Is a directory", "... not a regular file (a pipe,
/// a device or a socket)" or the reason the opening gives.
std::FILE* OpenInputFile(const std::string& path);

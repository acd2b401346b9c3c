#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A file that appears under its name only when it is complete: it is written under a temporary
// name in the same directory and renamed onto the final path by Commit, so an existing file of
// that name stays as it was until then. A path that names a device or a pipe cannot be renamed
// onto and is written in place. Every failure throws std::runtime_error with the message
// "cannot write the <kind> file "<path>": <reason>", and leaves no temporary file behind.
class TOutputFile {
public:
    /// Opens the temporary file; kind names the format in the messages ("GIF", "PNG").
    TOutputFile(std::string path, std::string kind);
    ~TOutputFile(); ///< discards the file unless Commit has run
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    /// The stream to write to while the file is open.
    std::FILE* File() { return file_; }
    const std::string& Path() const { return path_; }

    /// Writes the bytes, or fails with the reason the write gives.
    void Write(std::string_view bytes);
    /// Flushes, closes and renames the file onto its path.
    void Commit();
    /// Discards the file and throws the error for this reason.
    [[noreturn]] void Fail(const std::string& reason);

private:
    void Discard();

    std::string path_;
    std::string kind_;
    std::string temporaryPath_; // empty when writing in place
    std::FILE* file_ = nullptr;
};

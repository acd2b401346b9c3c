#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A file that appears under its name only when it is complete: it is written under a short
// temporary name in the folder of its target and renamed onto it by Commit, so an existing file
// of that name stays as it was until then. A symbolic link is followed: the file it points to
// is replaced and the link stays. A file that exists keeps its mode, and its owner and group
// where the process may give them. A path that names a device or a pipe cannot be renamed onto
// and is written in place. Until Commit or Discard the temporary file is noted for the signal
// handlers (platform/temporary_files.h). Every failure throws std::runtime_error with the
// message "cannot write the <kind> file "<path>": <reason>", and leaves no temporary file behind.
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
    /// Commits the file now, for one that grows under its name once it has begun (a
    /// recording), and returns a descriptor that appends to it, which the caller writes on and
    /// closes.
    int Publish();
    /// Discards the file and throws the error for this reason.
    [[noreturn]] void Fail(const std::string& reason);

private:
    void OpenTemporary(const std::string& target, bool exists, unsigned mode, unsigned owner,
                       unsigned group);
    void Discard();

    std::string path_;
    std::string kind_;
    int directory_ = -1;        // the target's folder while a temporary file exists
    std::string finalName_;     // the target's name in it
    std::string temporaryName_; // empty when writing in place
    int slot_ = -1;             // the note for the signal handlers
    std::FILE* file_ = nullptr;
};

/// Writes Bytes as the whole file at Path through a TOutputFile of this Kind.
void WriteOutputFile(const std::string& path, const std::string& kind, std::string_view bytes);

/*
 * Moves a garden to a file and back. SaveGarden formats the whole state before it opens the file,
 * and Commit comes last, after all the text is written. LoadGarden reads the file within a size
 * limit, parses the text and only then restores a garden; parse errors get the path put in front.
 */
#include "app/state_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/saved_state.h"
#include "platform/input_file.h"
#include "platform/output_file.h"

namespace {

[[noreturn]] void FailToRead(const std::string& path, int error) {
    throw TStateFileError("cannot read " + path + ": " + std::strerror(error));
}

std::FILE* OpenRegularFile(const std::string& path) {
    try {
        return OpenInputFile(path);
    } catch (const TInputFileError& error) {
        throw TStateFileError(error.what());
    }
}

/// The file's bytes; refuses one above the limit as soon as it has read that much, and anything
/// but a regular file before it reads: a pipe or a device would hold the reading up.
std::string ReadStateFile(const std::string& path) {
    std::FILE* file = OpenRegularFile(path);
    std::string text;
    char buffer[65536];
    size_t count = 0;
    errno = 0;
    // The size is tested before each read, so the text can pass the limit by at most one buffer,
    // which is enough to tell that the file is too large.
    while (text.size() <= MaxStateFileBytes &&
           (count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, count);
    }
    // errno was cleared before the reading, so no older error is reported; EIO stands in if the
    // stream set none. It is taken before fclose, which may change it.
    const int error = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (error != 0) {
        FailToRead(path, error);
    }
    if (text.size() > MaxStateFileBytes) {
        throw TStateFileError(path + " is larger than " + std::to_string(MaxStateFileBytes >> 20) +
                              " MB");
    }
    return text;
}

} // namespace

TStateFileError::TStateFileError(const std::string& message) : std::runtime_error(message) {}

void SaveGarden(const TGarden& garden, const std::string& path) {
    if (!garden.Started()) {
        throw std::runtime_error("cannot write the state file \"" + path +
                                 "\": no colony has started");
    }
    const std::string text = FormatSavedState(garden);
    TOutputFile file(path, "state");
    file.Write(text);
    file.Commit();
}

TGarden LoadGarden(const std::string& path, const TWorldStart& start) {
    const std::string text = ReadStateFile(path);
    try {
        return RestoreGarden(ParseSavedState(text), start);
    } catch (const TSavedStateError& error) {
        throw TStateFileError(path + ": " + error.what());
    }
}

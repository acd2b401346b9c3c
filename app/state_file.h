#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "app/garden.h"

// Saved states in files: the whole garden written as text (see app/saved_state.h), and a new
// garden read from such a file that goes on exactly as the saved one would have.

/// The largest state file LoadGarden reads; 5000 ants take about 2 MB.
constexpr size_t MaxStateFileBytes = size_t{64} << 20;

// A state file that cannot be read or is refused; what() is the whole message, "PATH: line N:
// ..." for a fault of its text.
class TStateFileError : public std::runtime_error {
public:
    explicit TStateFileError(const std::string& message);
};

/// Writes the garden's state to the file at Path, which appears only when it is complete
/// (TOutputFile); throws std::runtime_error "cannot write the state file ...", also for a
/// garden that has not started.
void SaveGarden(const TGarden& garden, const std::string& path);

/// A new garden from the state file at Path, over a world made from Start's background and
/// sprites. Everything is read and checked before the garden exists, so a refusal leaves every
/// other garden as it was. Throws TStateFileError "cannot read PATH: reason", "PATH is larger
/// than 64 MB" or "PATH: line N: message".
TGarden LoadGarden(const std::string& path, const TWorldStart& start = {});

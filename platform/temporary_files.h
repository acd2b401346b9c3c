#pragma once

#include <string>
#include <string_view>

// The process's temporary files and folders that a signal must not leave behind: each is noted
// by the folder that holds it (an open descriptor) and its name there, so that a handler can
// remove it with unlinkat alone. Up to TemporaryFileSlots are noted at once; beyond that a
// file is written as before, only not removed by a signal.

/// How many temporary files and folders can be noted at once.
constexpr int TemporaryFileSlots = 4096;
/// The longest name a note holds; a longer one is not noted.
constexpr size_t TemporaryNameBytes = 63;

/// Notes the file (or, with Folder, the empty folder) Name in the open folder Directory;
/// returns its slot, or -1 when none is free or the name is too long.
int NoteTemporaryFile(int directory, std::string_view name, bool folder = false);
/// Makes the file Name in Directory with openat(Flags, Mode) and notes it in Slot (-1 when not
/// noted), so that a signal removes it whenever it comes; returns the descriptor, or -1 with
/// errno set (EINTR when a signal is ending the process).
int MakeTemporaryFile(int directory, const std::string& name, int flags, unsigned mode, int& slot);
/// Forgets the note of the slot (-1 is ignored), before the file is renamed or removed.
void ForgetTemporaryFile(int slot);
/// Removes every noted file, then every noted folder; safe in a signal handler.
void RemoveTemporaryFiles();
/// On SIGINT, SIGTERM and SIGHUP (unless ignored) removes the noted files and then ends the
/// process as the signal would have.
void RemoveTemporaryFilesOnSignals();

// A note of a temporary file or folder at Path for the signal handlers, kept while it lives; a
// path whose folder cannot be opened is not noted.
class TTemporaryNote {
public:
    TTemporaryNote(const std::string& path, bool folder);
    ~TTemporaryNote();
    TTemporaryNote(const TTemporaryNote&) = delete;
    TTemporaryNote& operator=(const TTemporaryNote&) = delete;

private:
    int directory_ = -1;
    int slot_ = -1;
};

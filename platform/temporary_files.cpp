#include "platform/temporary_files.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

namespace {

enum TSlotState : int { Free, Busy, Noted };

struct TSlot {
    std::atomic<int> State{Free};
    int Directory = -1;
    bool Folder = false;
    char Name[TemporaryNameBytes + 1] = {};
};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the states");

// The one list of the process, shared by its threads and read by the signal handler.
TSlot* TemporaryFiles() {
    static TSlot files[TemporaryFileSlots];
    return files;
}

void RemoveNoted(bool folders) {
    TSlot* slots = TemporaryFiles();
    for (int i = 0; i < TemporaryFileSlots; ++i) {
        if (slots[i].State.load() == Noted && slots[i].Folder == folders) {
            unlinkat(slots[i].Directory, slots[i].Name, folders ? AT_REMOVEDIR : 0);
        }
    }
}

void RemoveAndEnd(int signal) {
    const int saved = errno;
    RemoveTemporaryFiles();
    errno = saved;
    // SA_RESETHAND has restored the default action: raised again, the signal ends the process
    // once this handler returns.
    raise(signal);
}

} // namespace

int NoteTemporaryFile(int directory, std::string_view name, bool folder) {
    if (name.empty() || name.size() > TemporaryNameBytes) {
        return -1;
    }
    TSlot* slots = TemporaryFiles();
    for (int i = 0; i < TemporaryFileSlots; ++i) {
        int expected = Free;
        if (slots[i].State.compare_exchange_strong(expected, Busy)) {
            slots[i].Directory = directory;
            slots[i].Folder = folder;
            std::memcpy(slots[i].Name, name.data(), name.size());
            slots[i].Name[name.size()] = '\0';
            slots[i].State.store(Noted);
            return i;
        }
    }
    return -1;
}

void ForgetTemporaryFile(int slot) {
    if (slot >= 0 && slot < TemporaryFileSlots) {
        TemporaryFiles()[slot].State.store(Free);
    }
}

void RemoveTemporaryFiles() {
    RemoveNoted(false);
    RemoveNoted(true);
}

void RemoveTemporaryFilesOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = RemoveAndEnd;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

TTemporaryNote::TTemporaryNote(const std::string& path, bool folder) {
    const std::filesystem::path file(path);
    const std::string parent = file.parent_path().empty() ? "." : file.parent_path().string();
    directory_ = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory_ >= 0) {
        slot_ = NoteTemporaryFile(directory_, file.filename().string(), folder);
    }
}

// Forgotten before the descriptor closes, so that the handlers never use a reused one.
TTemporaryNote::~TTemporaryNote() {
    ForgetTemporaryFile(slot_);
    if (directory_ >= 0) {
        close(directory_);
    }
}

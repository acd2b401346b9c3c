#include "platform/temporary_files.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

namespace {

enum TSlotState : int { Free, Busy, Noted };

struct TSlot {
    std::atomic<int> State{Free};
    int Directory = -1;
    bool Folder = false;
    char Name[TemporaryNameBytes + 1] = {};
};

struct TList {
    TSlot Slots[TemporaryFileSlots];
    std::atomic<int> Making{0};      // threads between noting a file and making it
    std::atomic<bool> Ending{false}; // a handler is removing the files: make no more
};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the states");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets the end");

// The one list of the process, shared by its threads and read by the signal handler.
TList& TemporaryFiles() {
    static TList files;
    return files;
}

/// The signals whose handler removes the files.
sigset_t EndingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&signals, signal);
    }
    return signals;
}

void RemoveNoted(bool folders) {
    TSlot* slots = TemporaryFiles().Slots;
    for (int i = 0; i < TemporaryFileSlots; ++i) {
        if (slots[i].State.load() == Noted && slots[i].Folder == folders) {
            unlinkat(slots[i].Directory, slots[i].Name, folders ? AT_REMOVEDIR : 0);
        }
    }
}

// The first of the signals to come removes the files and ends the process; one that comes
// meanwhile (a shell or `timeout` sends its signal to the process and to its group) finds the
// handler still in place and leaves the work to the first, where the default action would end
// the process half-way.
void RemoveAndEnd(int signal) {
    const int saved = errno;
    TList& list = TemporaryFiles();
    if (list.Ending.exchange(true)) {
        errno = saved;
        return;
    }
    // A thread that is making a file is one system call from done (its own signals wait
    // meanwhile): the files are removed once it has noted and made it, and no thread makes
    // another.
    const timespec pause{0, 1000000};
    for (int waited = 0; waited < 2000 && list.Making.load() > 0; ++waited) {
        nanosleep(&pause, nullptr);
    }
    RemoveTemporaryFiles();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    errno = saved;
    // The signals are held while this handler runs: raised again, this one ends the process as
    // its default action once the handler returns.
    raise(signal);
}

} // namespace

int NoteTemporaryFile(int directory, std::string_view name, bool folder) {
    if (name.empty() || name.size() > TemporaryNameBytes) {
        return -1;
    }
    TSlot* slots = TemporaryFiles().Slots;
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
        TemporaryFiles().Slots[slot].State.store(Free);
    }
}

int MakeTemporaryFile(int directory, const std::string& name, int flags, unsigned mode, int& slot) {
    TList& list = TemporaryFiles();
    const sigset_t ending = EndingSignals();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &ending, &before);
    list.Making.fetch_add(1);
    int descriptor = -1;
    int error = EINTR;
    slot = -1;
    if (!list.Ending.load()) {
        // Noted before it is made, so that the handler never finds it made but not noted.
        slot = NoteTemporaryFile(directory, name);
        descriptor = openat(directory, name.c_str(), flags, mode);
        error = errno;
        if (descriptor < 0) {
            ForgetTemporaryFile(slot);
            slot = -1;
        }
    }
    list.Making.fetch_sub(1);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return descriptor;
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
        action.sa_mask = EndingSignals();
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

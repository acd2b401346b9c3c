/*
 * Checks that replacing a file through WriteOutputFile, WritePng or TOutputFile is all or nothing:
 * the new bytes arrive complete, or the old file stays and no temporary file is left beside it.
 * The tests vary what can go wrong around the write: links, modes, long names, a size limit and
 * signals. Most of them finish by listing the folder, since a leftover would show there and not in
 * the file's contents.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/output_file.h"
#include "platform/pictures.h"
#include "platform/temporary_files.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Keeps the permission bits with setuid, setgid and sticky, and drops the file type. A failed stat
// is reported but does not stop the test; the zeroed status then yields mode 0.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

} // namespace

TEST(OutputFile, WritesThroughASymbolicLinkAndKeepsIt) {
    const TTempDir dir;
    fs::create_directory(dir / "real");
    WriteWholeFile(dir / "real/state.wusel", "old");
    struct TCase {
        std::string Name;
        std::string Link;   ///< what the link at "current" holds
        std::string Target; ///< the file that gets the bytes
    };
    const std::vector<TCase> cases = {
        {"absolute", dir / "real/state.wusel", dir / "real/state.wusel"},
        {"relative", "real/state.wusel", dir / "real/state.wusel"},
        {"dangling", "real/new.wusel", dir / "real/new.wusel"},
        {"link to a link", "second", dir / "real/state.wusel"},
    };
    // Makes the last case a chain: current leads to second, which leads to real/state.wusel.
    fs::create_symlink("real/state.wusel", dir / "second");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the link itself and not its target; in the first round there is nothing to
        // remove, which is no error.
        fs::remove(dir / "current");
        fs::create_symlink(c.Link, dir / "current");
        WriteOutputFile(dir / "current", "state", "new " + c.Name);
        EXPECT_TRUE(fs::is_symlink(dir / "current"));
        EXPECT_EQ(fs::read_symlink(dir / "current").string(), c.Link);
        EXPECT_EQ(ReadWholeFile(c.Target), "new " + c.Name);
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"current", "real", "second"}));
    EXPECT_EQ(ReadWholeFile(dir / "real/new.wusel"), "new dangling");
}

TEST(OutputFile, KeepsTheModeOfTheFileItReplaces) {
    const TTempDir dir;
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}}) {
        SCOPED_TRACE(mode);
        const std::string path = dir / "private.wusel";
        WriteWholeFile(path, "old");
        // Set explicitly because the umask trims the mode of a newly created file but not that of
        // chmod.
        chmod(path.c_str(), mode);
        WriteOutputFile(path, "state", "new");
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(ReadWholeFile(path), "new");
    }
}

TEST(OutputFile, TakesTheLongestNameTheFolderAllows) {
    const TTempDir dir;
    // 250 + 4 = 254 bytes, one short of the usual limit of 255, so a temporary name made by
    // lengthening this one would be refused.
    const std::string path = dir / (std::string(250, 'a') + ".txt");
    WriteOutputFile(path, "CSV", "run\n");
    EXPECT_EQ(ReadWholeFile(path), "run\n");
    EXPECT_EQ(dir.Names().size(), 1u);
}

TEST(OutputFile, AFailedWriteLeavesTheOldFileWhole) {
    const TTempDir dir;
    // The varied pixels keep the PNG above the 1000-byte limit; a plain picture could compress
    // below it and be written without failure.
    TBitmap picture;
    picture.SetSize(200, 200);
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            picture.ScanLine(y)[x] = static_cast<uint32_t>(x * 7919 + y * 104729);
        }
    }
    struct TCase {
        std::string Name;
        std::function<void(const std::string&)> Write;
    };
    const std::vector<TCase> cases = {
        {"an output file",
         [](const std::string& path) { WriteOutputFile(path, "CSV", std::string(8000, 'n')); }},
        {"a PNG", [&picture](const std::string& path) { WritePng(path, picture); }},
    };
    const std::string old(4000, 'o');
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string path = dir / "old.file";
        WriteWholeFile(path, old);
        {
            // Lives only in this block, because the next round has to write the 4000 old bytes
            // again.
            const TFileSizeLimit limit(1000);
            EXPECT_THROW(c.Write(path), std::runtime_error);
        }
        EXPECT_EQ(ReadWholeFile(path), old);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.file"});
    }
}

// A child process writes a file, notes a folder of its own and is ended by each signal in the
// middle: neither its temporary file nor its folder is left, and the older file stays.
TEST(OutputFile, ASignalRemovesTheTemporaryFiles) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const TTempDir dir;
        WriteWholeFile(dir / "film.gif", "old");
        fs::create_directory(dir / "work");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Called after the fork, so the test process keeps its own signal handling.
            RemoveTemporaryFilesOnSignals();
            const int folder = open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
            NoteTemporaryFile(folder, "work", true);
            TOutputFile file(dir / "film.gif", "GIF");
            file.Write("half a film");
            // Empties the stdio buffer, so the signal meets a temporary file that already has
            // bytes in it.
            std::fflush(file.File());
            raise(signal);
            // Reached only if the signal did not end the child, and WIFSIGNALED then fails. _exit
            // keeps the copy from running on into the rest of the test program.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Cleaning up must not swallow the signal: the child still has to die of it, not leave
        // with an exit code.
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"film.gif"});
        EXPECT_EQ(ReadWholeFile(dir / "film.gif"), "old");
    }
}

#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/file_text.h"
#include "support/temp_dir.h"

// A shell command line run in a folder of the test's, with the built runner at hand; the test
// program defines WUSEL_HEADLESS_PATH.

struct TProgramRun {
    int ExitCode = -1;
    std::string Stdout;
    std::string Stderr;
};

/// Runs a shell command in Dir, with the runner's path as $RUNNER.
inline TProgramRun RunShell(const TTempDir& dir, const std::string& command) {
    const std::string line = "cd '" + dir.Path().string() +
                             "' && RUNNER='" WUSEL_HEADLESS_PATH "' && (" + command +
                             ") >stdout.txt 2>stderr.txt";
    const int status = std::system(line.c_str());
    TProgramRun run;
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Stdout = ReadWholeFile(dir / "stdout.txt");
    run.Stderr = ReadWholeFile(dir / "stderr.txt");
    return run;
}

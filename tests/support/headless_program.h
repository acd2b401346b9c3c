#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/file_text.h"
#include "support/temp_dir.h"

// The built runner as a program of its own, for the tests of what crosses processes. The test
// program defines WUSEL_HEADLESS_PATH.

struct THeadlessResult {
    int ExitCode = -1;
    std::string Stderr;
};

/// Runs the runner on Scenario (written to a file of its own); standard output is discarded.
inline THeadlessResult RunHeadless(const std::string& scenario) {
    const TTempDir files;
    std::ofstream(files / "scenario.txt", std::ios::binary) << scenario;
    const std::string command = std::string("'") + WUSEL_HEADLESS_PATH + "' '" +
                                files / "scenario.txt" + "' >/dev/null 2>'" + files / "stderr.txt" +
                                "'";
    const int status = std::system(command.c_str());
    THeadlessResult result;
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Stderr = ReadWholeFile(files / "stderr.txt");
    return result;
}

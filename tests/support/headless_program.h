#pragma once

#include <string>

#include "support/file_text.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

// The built runner as a program of its own. The test program defines WUSEL_HEADLESS_PATH.

/// Runs the runner on Scenario, written to a file of its own.
inline TProgramRun RunHeadless(const std::string& scenario) {
    const TTempDir files;
    WriteWholeFile(files / "scenario.txt", scenario);
    return RunProgram(WUSEL_HEADLESS_PATH, {files / "scenario.txt"});
}

#pragma once

#include <string>

#include "runner/sweep_plan.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

/// Runs a line of the shell's language in Dir, with the runner's path as $RUNNER.
inline TProgramRun RunShell(const TTempDir& dir, const std::string& command) {
    return RunCommandLine(
        "(" + command + ")",
        {.Directory = dir.Path().string(),
         .Environment = "export RUNNER=" + ShellQuoted(WUSEL_HEADLESS_PATH) + ";"});
}

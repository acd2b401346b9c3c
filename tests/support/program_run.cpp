/*
 * Joins a command and its set-up into one shell line, runs it with std::system and reads the
 * captured streams back from a temporary directory.
 */
#include "support/program_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "runner/sweep_plan.h"
#include "support/file_text.h"
#include "support/temp_dir.h"

TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const TProgramSetUp& setUp) {
    std::string commandLine = ShellQuoted(program);
    for (const std::string& argument : arguments) {
        commandLine += " " + ShellQuoted(argument);
    }
    return RunCommandLine(commandLine, setUp);
}

TProgramRun RunCommandLine(const std::string& commandLine, const TProgramSetUp& setUp) {
    // The streams pass through files of their own, so the program's directory stays as it is.
    const TTempDir streams;
    std::string line = setUp.Environment + " ";
    if (setUp.Feed.empty()) {
        WriteWholeFile(streams / "stdin", setUp.Input);
        line += commandLine + " <" + ShellQuoted(streams / "stdin");
    } else {
        line += setUp.Feed + " | " + commandLine;
    }
    line += setUp.Output.empty() ? " >" + ShellQuoted(streams / "stdout") : " " + setUp.Output;
    line += " 2>" + ShellQuoted(streams / "stderr");
    if (!setUp.Directory.empty()) {
        // The braces put the whole line behind the cd: without them, an Environment ending in a
        // semicolon would let the command run even after a failed cd.
        line = "cd " + ShellQuoted(setUp.Directory) + " && { " + line + "; }";
    }
    const int status = std::system(line.c_str());
    TProgramRun run;
    // This is the shell's own status; a failed std::system returns -1, which does not count as an
    // exit and gives -1 here too.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Stdout = ReadWholeFile(streams / "stdout");
    run.Stderr = ReadWholeFile(streams / "stderr");
    return run;
}

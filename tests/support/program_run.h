#pragma once

#include <string>
#include <vector>

// A program run as a process of its own through the shell, for the tests of what crosses
// processes: exit statuses, standard streams, the environment.

/// What the program did: its exit status (-1 when it did not exit, as when a signal ended it)
/// and what it wrote to its standard output and standard error.
struct TProgramRun {
    int ExitCode = -1;
    std::string Stdout;
    std::string Stderr;
};

/// How a run is set up beyond its command.
struct TProgramSetUp {
    std::string Directory = {};   ///< where it runs; the test's own working directory when empty
    std::string Environment = {}; ///< shell text before the command: assignments, "ulimit -v N;"
    std::string Input = {};       ///< its standard input
    std::string Feed = {};        ///< instead of Input: a shell pipeline whose output it reads
    std::string Output = {};      ///< instead of keeping standard output: its redirection
};

/// Runs Program with Arguments, each passed as one word whatever it holds.
TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                       const TProgramSetUp& setUp = {});

/// Runs a line of the shell's language; the streams are those of its last command.
TProgramRun RunCommandLine(const std::string& commandLine, const TProgramSetUp& setUp = {});

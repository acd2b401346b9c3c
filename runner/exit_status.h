#pragma once

#include <cstdio>
#include <string>

// How the runner ends and says why: its exit statuses and its one-line messages on stderr.

/// A run, a file or the machine failed.
constexpr int ExitFailure = 1;
/// The command line or an input file is malformed.
constexpr int ExitBadInput = 2;

/// Prints "wuselgarten-headless: MESSAGE" as one line on stderr.
inline void PrintError(const std::string& message) {
    std::fprintf(stderr, "wuselgarten-headless: %s\n", message.c_str());
}

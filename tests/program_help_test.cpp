/*
 * Starts the built programs as child processes and compares their exit code, standard output and
 * standard error with what the command line should yield. Programs() lists the paths that the
 * build defines, a table row finds its program there by file name, and RunWithoutDisplay starts it
 * with the display variables removed. A second test sends standard output to a device that refuses
 * every write and expects a failure code and a single line of error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runner/sweep_plan.h"
#include "support/program_run.h"
#include "wusel_version.h"

namespace {

/// Runs Program with Arguments where there is no display at all, as on a console or a server.
TProgramRun RunWithoutDisplay(const std::string& program, const std::string& arguments) {
    // The program's path is quoted as one word, while the arguments go in as they are, so that one
    // string can carry several words, such as "--help --version".
    return RunCommandLine("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                          ShellQuoted(program) + " " + arguments);
}

struct TCase {
    // A bare file name, compared with the last component of each path from Programs().
    const char* Program;
    std::string Arguments;
    int ExitCode;
    std::string StdoutStart; ///< empty: nothing on standard output
    std::string StderrLine;  ///< the one line on standard error, or empty for none
};

std::vector<std::string> Programs() {
    std::vector<std::string> programs = {WUSEL_HEADLESS_PATH};
#ifdef WUSEL_WINDOW_PATH
    // Defined only in builds that have the window program. Without it the list has one entry, and
    // the rows for the other program are passed over.
    programs.emplace_back(WUSEL_WINDOW_PATH);
#endif
    return programs;
}

TEST(ProgramHelp, BothProgramsAnswerWithoutADisplay) {
    // Help and version end with 0, a refused command line with 2. Rows that quote a path or a text
    // expect it back unchanged in the message.
    const std::vector<TCase> cases = {
        {"wuselgarten-headless", "--help", 0, "Usage: wuselgarten-headless [OPTION]... SCENARIO\n",
         ""},
        {"wuselgarten-headless", "--version", 0,
         "wuselgarten-headless " + std::string(WuselVersion) + "\n", ""},
        {"wuselgarten-headless", "--help --version", 0, "Usage: ", ""},
        {"wuselgarten-headless", "--fast s.txt", 2, "",
         "wuselgarten-headless: unknown option '--fast' (see --help)\n"},
        {"wuselgarten-headless", "--help=yes", 2, "",
         "wuselgarten-headless: option '--help' takes no value (see --help)\n"},
        {"wuselgarten", "--help", 0, "Aufruf: wuselgarten [OPTION]...\n", ""},
        {"wuselgarten", "--version", 0, "wuselgarten " + std::string(WuselVersion) + "\n", ""},
        {"wuselgarten", "--fast", 2, "",
         "wuselgarten: unbekannte Option '--fast' (siehe --help)\n"},
        {"wuselgarten", "-platform offscreen", 2, "",
         "wuselgarten: unbekannte Option '-platform' (siehe --help)\n"},
        {"wuselgarten", "--screenshot", 2, "",
         "wuselgarten: die Option '--screenshot' braucht einen Wert (DATEI) (siehe --help)\n"},
        {"wuselgarten", "--load /nonexistent/a.wusel", 2, "",
         "wuselgarten: der Zustand aus „/nonexistent/a.wusel“ wird nicht geladen: die Datei oder "
         "der Ordner fehlt\n"},
        {"wuselgarten", "--record /nonexistent/s.txt", 2, "",
         "wuselgarten: die Aufnahme „/nonexistent/s.txt“ lässt sich nicht schreiben: die Datei "
         "oder der Ordner fehlt\n"},
        {"wuselgarten", "--replay /nonexistent/s.txt", 2, "",
         "wuselgarten: das Szenario „/nonexistent/s.txt“ wird nicht abgespielt: die Datei oder "
         "der Ordner fehlt\n"},
        {"wuselgarten", "--load " WUSEL_SOURCE_DIR "/fuzz/corpus/state/dump", 2, "",
         "wuselgarten: der Zustand aus „" WUSEL_SOURCE_DIR "/fuzz/corpus/state/dump“ wird nicht "
         "geladen: Zeile 1: "},
        {"wuselgarten", "--replay " WUSEL_SOURCE_DIR "/fuzz/corpus/scenario/unknown-tool", 2, "",
         "wuselgarten: das Szenario „" WUSEL_SOURCE_DIR "/fuzz/corpus/scenario/unknown-tool“ "
         "wird nicht abgespielt: Zeile "},
    };
    const std::vector<std::string> programs = Programs();
    for (const TCase& c : cases) {
        const auto path = std::find_if(programs.begin(), programs.end(), [&](const auto& p) {
            return std::filesystem::path(p).filename() == c.Program;
        });
        // A program that was not built is no failure. The name in the row must therefore match the
        // built file name exactly, or its checks silently do not run.
        if (path == programs.end()) {
            continue;
        }
        SCOPED_TRACE(std::string(c.Program) + " " + c.Arguments);
        const TProgramRun run = RunWithoutDisplay(*path, c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        // Only the beginning is compared, so the help text can change after its first line. substr
        // shortens itself when the output is shorter than the expected start, and the comparison
        // then fails.
        EXPECT_EQ(run.Stdout.substr(0, c.StdoutStart.size()), c.StdoutStart);
        // An empty start matches any output in the line above, so this check is what demands
        // silence on standard output when the program refuses.
        EXPECT_EQ(run.Stdout.empty(), c.StdoutStart.empty());
        // A refusal that names a line ends in the parser's own words.
        if (c.StderrLine.ends_with(": Zeile ") || c.StderrLine.ends_with(": Zeile 1: ")) {
            // The row stops where the parser's message begins, so only the part before it is
            // compared.
            EXPECT_EQ(run.Stderr.substr(0, c.StderrLine.size()), c.StderrLine);
            // With the end of the text left open, counting line breaks still holds the refusal to
            // one line.
            EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1);
        } else {
            EXPECT_EQ(run.Stderr, c.StderrLine);
        }
    }
}

// Help and version that cannot reach standard output are a failure of both programs.
TEST(ProgramHelp, AFullOutputIsAFailure) {
    const std::vector<std::string> programs = Programs();
    for (const std::string& program : programs) {
        for (const char* option : {"--help", "--version"}) {
            SCOPED_TRACE(program + " " + option);
            // Opening /dev/full succeeds and each write to it fails as on a full disk, so the
            // program can notice the error only by checking its writes or the final flush.
            const TProgramRun run = RunCommandLine("env -u DISPLAY -u WAYLAND_DISPLAY " +
                                                       ShellQuoted(program) + " " + option,
                                                   {.Output = ">/dev/full"});
            const std::string& stderrText = run.Stderr;
            EXPECT_EQ(run.ExitCode, 1);
            // The wording is left open and only the single line is required; the text is printed
            // when the count is wrong.
            EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << stderrText;
        }
    }
}

} // namespace

/*
 * Takes a sweep mode from the parsed arguments to an exit status. RunSweepMode reads the sweep
 * file, except for a merge, refuses clashing outputs, and then prints the plan, runs one run, runs
 * them all or merges tables. Where a table is produced, its output file is opened before the work
 * starts, the text is gathered in memory, and FinishTable writes it in one piece at the end.
 * Failures are printed, and malformed input is kept apart from other failures by the status
 * ExitBadInput.
 */
#include "runner/sweep_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "app/scenario.h"
#include "platform/output_file.h"
#include "platform/terminal.h"
#include "runner/exit_status.h"
#include "runner/sweep_file.h"
#include "runner/sweep_jobs.h"
#include "runner/sweep_merge.h"
#include "runner/sweep_outputs.h"
#include "runner/sweep_plan.h"
#include "runner/sweep_run.h"

namespace {

/// The file of --out, opened (its temporary file made) before the first run, so that a path
/// that cannot be written is refused before the runs; none for standard output. Throws as
/// TOutputFile does.
std::unique_ptr<TOutputFile> OpenTable(const std::string& path) {
    // A null pointer stands for standard output, and FinishTable tests for it.
    return path.empty() ? nullptr : std::make_unique<TOutputFile>(path, "CSV");
}

/// Writes the table to its file, or to standard output when there is none; false with a
/// message when it cannot be written. A table whose file fails at the end goes to standard
/// output after a warning, so that no row of the runs is lost.
bool FinishTable(std::unique_ptr<TOutputFile> file, const std::string& table) {
    if (!file) {
        return WriteStandardOutput(table);
    }
    try {
        file->Write(table);
        file->Commit();
    } catch (const std::exception& error) {
        PrintError(std::string(error.what()) + "; the table follows on standard output");
        WriteStandardOutput(table);
        // False even when the fallback output worked, so that the exit status still tells that the
        // requested file was not made.
        return false;
    }
    return true;
}

/// The sweep file read and checked; none, with the message printed and Status set, when it
/// cannot be read or is malformed.
std::optional<TSweep> LoadSweep(const std::string& path, int& status) {
    // The handlers run from the particular to the general, since std::exception would also catch
    // std::bad_alloc. The first two mean bad input, the others a failure of the program.
    try {
        return ReadSweep(ReadScenarioFile(path));
    } catch (const TScenarioError& error) {
        // A scenario error names only its line, so the source is put in front of it here.
        PrintError((path == "-" ? "standard input" : path) + ": " + error.what());
        status = ExitBadInput;
    } catch (const TScenarioFileError& error) {
        PrintError(error.what());
        status = ExitBadInput;
    } catch (const std::bad_alloc&) {
        PrintError("out of memory while reading the sweep " + path);
        status = ExitFailure;
    } catch (const std::exception& error) {
        PrintError(error.what());
        status = ExitFailure;
    }
    return std::nullopt;
}

/// "run K (randomness 0.4, seed 1)" for the messages.
std::string RunName(const TSweep& sweep, int64_t number) {
    const TSweepRun run = sweep.Run(number);
    std::string name = "run " + std::to_string(number);
    // Varied and Axes have the same order and length, so one index serves both. A sweep without
    // vary lines gives just "run 1".
    for (size_t i = 0; i < run.Varied.size(); ++i) {
        name += i == 0 ? " (" : ", ";
        name += SweepNameText(sweep.Axes()[i].Name);
        name += " " + run.Varied[i];
    }
    return name + (run.Varied.empty() ? "" : ")");
}

int RunWholeSweep(const TSweep& sweep, const THeadlessArguments& arguments,
                  std::unique_ptr<TOutputFile> out) {
    // A job count of zero stands for the default number of threads.
    const int threads = arguments.Jobs > 0 ? arguments.Jobs : DefaultJobThreads();
    // Progress goes only to a terminal, which keeps it out of a redirected error stream.
    std::FILE* progress = StandardErrorIsTerminal() ? stderr : nullptr;
    // The jobs share the sweep by reference and use it only through const access, so it must
    // outlive this call.
    const std::vector<TJobOutcome> outcomes = RunJobs(
        sweep.RunCount(), threads, [&sweep](int64_t number) { return RunSweepRow(sweep, number); },
        progress);
    std::string table = SweepHeader(sweep);
    int failed = 0;
    // The outcome at index i belongs to run i + 1. Rows are joined in run order, whichever job
    // ended first, and a failed run gives a message in place of its row.
    for (size_t i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].Error.empty()) {
            table += outcomes[i].Text;
        } else {
            PrintError(RunName(sweep, static_cast<int64_t>(i) + 1) + ": " + outcomes[i].Error);
            ++failed;
        }
    }
    if (failed > 0) {
        PrintError(std::to_string(failed) + " of " + std::to_string(outcomes.size()) +
                   " runs failed; the table holds the rows of the others");
    }
    // FinishTable stands left of the &&, so the table is written even when some runs failed; the
    // status is 0 only if both went well.
    return FinishTable(std::move(out), table) && failed == 0 ? 0 : ExitFailure;
}

int RunOneOfSweep(const TSweep& sweep, const THeadlessArguments& arguments,
                  std::unique_ptr<TOutputFile> out) {
    // The upper bound can be tested only here, once the sweep has been read and its run count is
    // known.
    if (arguments.RunNumber > sweep.RunCount()) {
        PrintError("--run " + std::to_string(arguments.RunNumber) + ": the sweep has only " +
                   std::to_string(sweep.RunCount()) + (sweep.RunCount() == 1 ? " run" : " runs"));
        return ExitBadInput;
    }
    const TJobOutcome outcome = RunJob(
        [&sweep](int64_t number) { return RunSweepRow(sweep, number); }, arguments.RunNumber);
    // Returning here leaves the output file without a commit, so a failed run puts no table under
    // its name.
    if (!outcome.Error.empty()) {
        PrintError(RunName(sweep, arguments.RunNumber) + ": " + outcome.Error);
        return ExitFailure;
    }
    // The header goes before the single row, so the output is a table in its own right.
    return FinishTable(std::move(out), SweepHeader(sweep) + outcome.Text) ? 0 : ExitFailure;
}

int MergeTables(const THeadlessArguments& arguments) {
    std::string merged;
    std::unique_ptr<TOutputFile> out;
    try {
        // The output is opened before the inputs are read, so an unwritable path is refused first.
        // The tables are then all held in memory together, in the order of the arguments, before
        // they are merged.
        out = OpenTable(arguments.OutPath);
        std::vector<TSweepTable> tables;
        for (const std::string& path : arguments.TablePaths) {
            tables.push_back({path, ReadScenarioFile(path)});
        }
        merged = MergeSweepTables(tables);
    } catch (const std::bad_alloc&) {
        PrintError("out of memory while merging the tables");
        return ExitFailure;
    } catch (const std::exception& error) {
        PrintError(error.what());
        return ExitFailure;
    }
    return FinishTable(std::move(out), merged) ? 0 : ExitFailure;
}

} // namespace

bool WriteStandardOutput(const std::string& text) {
    // Cleared so that the message below cannot report an error left by some earlier call.
    errno = 0;
    const bool written =
        std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    if (!written || std::ferror(stdout) != 0) {
        // A stream can be marked as failed while errno is still zero; EIO then gives the message a
        // cause.
        const int error = errno != 0 ? errno : EIO;
        PrintError(std::string("cannot write to standard output: ") + std::strerror(error));
        return false;
    }
    return true;
}

int RunSweepMode(const THeadlessArguments& arguments, const std::string& program) {
    if (arguments.Mode == THeadlessMode::Merge) {
        // A merge has no sweep file, so its clash test gets a null sweep and runs before anything
        // is loaded.
        if (const std::string clash = OutputClash(arguments, nullptr); !clash.empty()) {
            PrintError(clash);
            return ExitBadInput;
        }
        return MergeTables(arguments);
    }
    int status = 0;
    const std::optional<TSweep> sweep = LoadSweep(arguments.SweepPath, status);
    if (!sweep) {
        // LoadSweep has set the status and printed the message whenever it returns nothing.
        return status;
    }
    if (const std::string clash = OutputClash(arguments, &*sweep); !clash.empty()) {
        PrintError(clash);
        return ExitBadInput;
    }
    try {
        // The plan is handled before OpenTable, so printing it creates no output file.
        if (arguments.Mode == THeadlessMode::Plan) {
            const std::string plan =
                FormatSweepPlan(program, arguments.SweepPath, sweep->RunCount());
            return WriteStandardOutput(plan) ? 0 : ExitFailure;
        }
        std::unique_ptr<TOutputFile> out = OpenTable(arguments.OutPath);
        return arguments.Mode == THeadlessMode::SweepRun
                   ? RunOneOfSweep(*sweep, arguments, std::move(out))
                   : RunWholeSweep(*sweep, arguments, std::move(out));
    } catch (const std::bad_alloc&) {
        PrintError("out of memory while running the sweep");
    } catch (const std::exception& error) {
        PrintError(error.what());
    }
    // Reached only from the handlers above, after their message.
    return ExitFailure;
}

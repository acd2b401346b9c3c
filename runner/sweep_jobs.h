#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Runs numbered jobs on several threads: each thread takes the next number from an atomic counter
// until none is left, and keeps each result in the job's own slot, so that the results come in
// number order whatever the threads did.

/// What a job gave: its text, or the message of what it threw.
struct TJobOutcome {
    std::string Text;
    std::string Error; ///< empty when the job succeeded
};

/// Runs Job for Number; what it throws becomes the Error ("out of memory" for std::bad_alloc).
TJobOutcome RunJob(const std::function<std::string(int64_t)>& job, int64_t number);

/// The threads to use when none are asked for: the machine's cores, at least one.
int DefaultJobThreads();

/// Runs Job for every number from 1 to Count on at most Threads threads and returns the
/// outcomes in number order (the one of number K at K - 1). An exception of a job becomes its
/// Error and does not stop the others. With Progress, a line of the state is rewritten there
/// (after a carriage return) a few times a second and ended with a line feed.
std::vector<TJobOutcome> RunJobs(int64_t count, int threads,
                                 const std::function<std::string(int64_t)>& job,
                                 std::FILE* progress = nullptr);

/// The progress line: "runs 3/15 done, 0:12 elapsed, about 0:48 left" (no estimate before the
/// first run is done).
std::string FormatProgress(int64_t done, int64_t count, std::chrono::milliseconds elapsed);

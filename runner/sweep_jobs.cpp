/*
 * Hands out job numbers from a shared atomic counter to worker threads, or to the calling thread
 * when one worker is enough or no thread could be started. Each number owns one slot of a result
 * vector sized beforehand, so the workers need no lock. With several workers the calling thread
 * shows the progress by polling a second counter, then joins the pool; the results are read after
 * that.
 */
#include "runner/sweep_jobs.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

namespace {

/// "M:SS", or "H:MM:SS" from an hour on.
std::string FormatDuration(std::chrono::milliseconds time) {
    const int64_t seconds = time.count() / 1000;
    const int64_t hours = seconds / 3600;
    const auto twoDigits = [](int64_t value) {
        return (value < 10 ? "0" : "") + std::to_string(value);
    };
    // Minutes get a leading zero only behind an hour: 125 s gives "2:05", 3725 s gives "1:02:05".
    const std::string minutesAndSeconds =
        (hours > 0 ? twoDigits(seconds / 60 % 60) : std::to_string(seconds / 60)) + ":" +
        twoDigits(seconds % 60);
    return hours > 0 ? std::to_string(hours) + ":" + minutesAndSeconds : minutesAndSeconds;
}

} // namespace

TJobOutcome RunJob(const std::function<std::string(int64_t)>& job, int64_t number) {
    try {
        return {.Text = job(number), .Error = {}};
    } catch (const std::bad_alloc&) {
        // This handler stands before the one for std::exception, its base class, which would
        // otherwise take the error and give the library's own text.
        return {.Text = {}, .Error = "out of memory"};
    } catch (const std::exception& error) {
        return {.Text = {}, .Error = error.what()};
    }
}

int DefaultJobThreads() {
    // hardware_concurrency() may return 0 when the number is not known.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::string FormatProgress(int64_t done, int64_t count, std::chrono::milliseconds elapsed) {
    std::string line = "runs " + std::to_string(done) + "/" + std::to_string(count) + " done, " +
                       FormatDuration(elapsed) + " elapsed";
    // The check also keeps the division from a zero Done. Multiplying first keeps the precision:
    // 12000 ms at 3 of 15 gives 12000 * 12 / 3 = 48000 ms, "0:48".
    if (done > 0 && done < count) {
        line += ", about " + FormatDuration(elapsed * (count - done) / done) + " left";
    }
    return line;
}

std::vector<TJobOutcome> RunJobs(int64_t count, int threads,
                                 const std::function<std::string(int64_t)>& job,
                                 std::FILE* progress) {
    std::vector<TJobOutcome> outcomes(static_cast<size_t>(count));
    std::atomic<int64_t> next = 1;
    std::atomic<int64_t> done = 0;
    const auto work = [&] {
        // fetch_add gives no number twice. A worker stops at its first number above Count, so the
        // counter ends beyond Count.
        for (int64_t number = next.fetch_add(1); number <= count; number = next.fetch_add(1)) {
            outcomes[static_cast<size_t>(number - 1)] = RunJob(job, number);
            // Counted after the outcome is stored, so a job shown as done has its slot filled.
            done.fetch_add(1, std::memory_order_release);
        }
    };
    const auto start = std::chrono::steady_clock::now();
    const auto showProgress = [&](int64_t finished) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        const std::string line = FormatProgress(finished, count, elapsed);
        // The blanks cover the end of a longer line before it.
        std::fprintf(progress, "\r%s   ", line.c_str());
        std::fflush(progress);
    };
    // The inner max keeps the upper bound at 1 for a Count of 0, as clamp needs low <= high. 8
    // threads for 3 jobs give 3 workers; 0 threads give 1.
    const int64_t workers = std::clamp<int64_t>(threads, 1, std::max<int64_t>(count, 1));
    std::vector<std::thread> pool;
    try {
        for (int64_t i = 0; workers > 1 && i < workers; ++i) {
            pool.emplace_back(work);
        }
    } catch (const std::system_error&) {
        // No more threads to be had (a build without threads, the runner for node, has none):
        // the runs go to the workers that started.
    }
    if (pool.empty()) {
        // One worker is the calling thread, which shows the progress between the runs.
        for (int64_t number = next.fetch_add(1); number <= count; number = next.fetch_add(1)) {
            if (progress != nullptr) {
                // Jobs run in order here, so number - 1 of them are done; the done counter is not
                // used on this path.
                showProgress(number - 1);
            }
            outcomes[static_cast<size_t>(number - 1)] = RunJob(job, number);
        }
    } else {
        if (progress != nullptr) {
            while (done.load(std::memory_order_acquire) < count) {
                showProgress(done.load(std::memory_order_acquire));
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
            }
        }
        // The workers hold references to locals of this function, so they must end before it
        // returns.
        for (std::thread& thread : pool) {
            thread.join();
        }
    }
    if (progress != nullptr) {
        showProgress(count);
        std::fputc('\n', progress);
    }
    return outcomes;
}

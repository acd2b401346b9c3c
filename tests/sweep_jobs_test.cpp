/*
 * Runs RunJobs on small jobs and checks that each job's text or error lands in the slot of its
 * number. The progress line is then tested twice: as the bytes RunJobs writes to a file during a
 * run, and as the text FormatProgress makes of given figures, where no clock is involved.
 */
#include "runner/sweep_jobs.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

TEST(SweepJobs, ResultsComeInNumberOrderWhateverTheThreads) {
    // 100 threads for 40 jobs covers the case of more threads than work.
    for (const int threads : {1, 3, 16, 100}) {
        SCOPED_TRACE(threads);
        // Atomic, because the job function runs on several threads at once.
        std::atomic<int> calls = 0;
        const auto outcomes = RunJobs(40, threads, [&](int64_t number) {
            ++calls;
            // Late numbers finish first, so that the order comes from the slots alone.
            std::this_thread::sleep_for(std::chrono::microseconds((40 - number) * 50));
            if (number % 7 == 0) {
                throw std::runtime_error("refused " + std::to_string(number));
            }
            return "job " + std::to_string(number);
        });
        EXPECT_EQ(calls.load(), 40);
        ASSERT_EQ(outcomes.size(), 40u);
        for (int64_t number = 1; number <= 40; ++number) {
            // Job numbers start at 1 and slots at 0, so job 7 is in slot 6.
            const TJobOutcome& outcome = outcomes[static_cast<size_t>(number - 1)];
            if (number % 7 == 0) {
                EXPECT_EQ(outcome.Text, "");
                EXPECT_EQ(outcome.Error, "refused " + std::to_string(number));
            } else {
                EXPECT_EQ(outcome.Text, "job " + std::to_string(number));
                EXPECT_EQ(outcome.Error, "");
            }
        }
    }
    EXPECT_TRUE(RunJobs(0, 4, [](int64_t) { return std::string("x"); }).empty());
}

TEST(SweepJobs, TheProgressLineIsRewrittenAndEndedOnce) {
    const TTempDir dir;
    // Opened for writing and reading, so that the same handle can be rewound and read back.
    std::FILE* file = std::fopen((dir / "progress").c_str(), "w+");
    ASSERT_NE(file, nullptr);
    RunJobs(
        3, 2,
        [](int64_t) {
            std::this_thread::sleep_for(100ms);
            return std::string();
        },
        file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    std::fclose(file);
    EXPECT_TRUE(text.starts_with("\rruns ")) << text;
    // Each rewrite begins with a carriage return, so the text from the last one on is what stays
    // visible.
    const size_t last = text.rfind('\r');
    ASSERT_NE(last, std::string::npos);
    EXPECT_TRUE(text.substr(last).starts_with("\rruns 3/3 done, ")) << text;
    EXPECT_TRUE(text.ends_with(" elapsed   \n")) << text;
    EXPECT_EQ(text.find('\n'), text.size() - 1);
}

TEST(SweepJobs, TheProgressEstimatesTheTimeLeft) {
    struct TCase {
        int64_t Done;
        int64_t Count;
        std::chrono::milliseconds Elapsed;
        const char* Line;
    };
    // The time left is the elapsed time * (Count - Done) / Done: 12 s * 12 / 3 = 48 s, and 125 s *
    // 99 = 12375 s = 3:26:15. With no job done or all done there is no estimate.
    const TCase cases[] = {
        {0, 15, 900ms, "runs 0/15 done, 0:00 elapsed"},
        {3, 15, 12s, "runs 3/15 done, 0:12 elapsed, about 0:48 left"},
        {1, 2, 61s, "runs 1/2 done, 1:01 elapsed, about 1:01 left"},
        {1, 100, 125s, "runs 1/100 done, 2:05 elapsed, about 3:26:15 left"},
        {15, 15, 3599s, "runs 15/15 done, 59:59 elapsed"},
        {2, 3, 3600s, "runs 2/3 done, 1:00:00 elapsed, about 30:00 left"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FormatProgress(c.Done, c.Count, c.Elapsed), c.Line);
    }
}

} // namespace

/*
 * Checks the runner's performance figures in three ways: scenarios run on a garden inside the
 * test, hand-filled figures go through the formatter, and the built executable runs with its
 * printed text parsed back. Only the last tick command of a scenario is measured, and the commands
 * before it run as a warm-up that still changes the garden. Real times differ from run to run, so
 * they are only bounded or compared with each other, while ticks, frames and allocations are
 * expected exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/state_dump.h"
#include "platform/random.h"
#include "runner/measure.h"
#include "runner/runner.h"
#include "support/program_run.h"

namespace {

// A stand-in for the runner's allocation count: every query has seen 5 more allocations.
uint64_t FakeAllocations() {
    // The count lives on between tests, so its absolute value depends on which tests ran before.
    // Only the difference between two queries has a meaning: two queries in a row differ by 5.
    static uint64_t count = 0;
    count += 5;
    return count;
}

TEST(Measurement, MeasuresTheLastTickCommandAfterItsWarmUp) {
    TGarden headless;
    headless.Start();
    const auto commands = ParseScenario("tick 20\npress 300 230 food\ntick 30\n");
    const TMeasurement measurement = RunCommandsMeasured(headless, commands, &FakeAllocations);
    // Only the second tick command counts here, while the world's own counter shows both: 20 + 30
    // = 50.
    EXPECT_EQ(measurement.Ticks, 30);
    EXPECT_EQ(headless.World().TickCount(), 50u) << "the warm-up ran as well";
    // Exactly 5 means that one query lies between the start and the end reading at most once: a
    // further query during the measured ticks would give 10 or more.
    EXPECT_EQ(measurement.Allocations, 5u) << "the count around the measured ticks only";
    EXPECT_GT(measurement.Seconds, 0.0);
    // Stepping and rendering are timed as parts of the whole, so their sum may fall short of
    // Seconds but not exceed it.
    EXPECT_LE(measurement.StepSeconds + measurement.RenderSeconds, measurement.Seconds);
    EXPECT_GT(measurement.PerceiveCalls, 0u) << "by tick 20 some ants have ended their first rest";
    EXPECT_GE(measurement.PerceiveEntries, measurement.PerceiveCalls) << "every ant meets itself";
    EXPECT_GT(measurement.RenderLimit.RenderSeconds, 0.0);
    EXPECT_GT(measurement.RenderLimit.BaselineSeconds, 0.0);
}

TEST(Measurement, TheMeasuredTicksAreThoseOfTheGarden) {
    // The apply command stands between the two tick commands, so it belongs to the warm-up and
    // only the last 60 ticks are measured.
    const std::string scenario = "tick 40\napply \"2100\" \"0.3\" \"2\"\ntick 60\n";
    TGarden plain;
    plain.Start();
    RunCommands(plain, ParseScenario(scenario));
    TGarden measured;
    measured.Start();
    // A null counter is allowed and leaves the ticks themselves unchanged.
    RunCommandsMeasured(measured, ParseScenario(scenario), nullptr);
    EXPECT_EQ(FormatState(measured.World()), FormatState(plain.World()));
    // Measuring the copy limit leaves the frame as Render composes it.
    plain.ComposeFrame();
    const TBitmap& a = plain.World().Map().Frame().Bitmap();
    const TBitmap& b = measured.World().Map().Frame().Bitmap();
    // The sizes must agree before the pixels are compared, because std::equal takes the length
    // from the first bitmap alone and would read past the end of a smaller second one.
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    EXPECT_TRUE(std::equal(a.Bits(), a.Bits() + size_t(a.Width()) * a.Height(), b.Bits()));
}

TEST(Measurement, WithoutTickCommandsNothingIsMeasured) {
    TGarden headless;
    headless.Start();
    const TMeasurement measurement = RunCommandsMeasured(headless, {}, &FakeAllocations);
    EXPECT_EQ(measurement.Ticks, 0);
    // No query pair is taken without a tick command, or the fake counter would show up here as 5.
    EXPECT_EQ(measurement.Allocations, 0u);
    const std::string text = FormatMeasurement(measurement);
    EXPECT_NE(text.find("ticks 0\n"), std::string::npos);
    // With no ticks and no time the rates print as a plain 0, not as the result of a division by
    // zero.
    EXPECT_NE(text.find("ticks_per_second 0\n"), std::string::npos);
    EXPECT_NE(text.find("allocations_per_tick 0\n"), std::string::npos);
}

TEST(Measurement, PrintsOneLinePerFigureInAFixedOrder) {
    TMeasurement measurement;
    // The inputs divide without a remainder: 4 ticks / 2 s = 2 per second, 125 entries / 10 calls
    // = 12.5 neighbours, 2 allocations / 4 ticks = 0.5. Ticks and composed frames differ on
    // purpose, so that swapping them would show.
    measurement.Ticks = 4;
    measurement.Seconds = 2.0;
    measurement.StepSeconds = 1.5;
    measurement.RenderSeconds = 0.25;
    measurement.PerceiveCalls = 10;
    measurement.PerceiveEntries = 125;
    measurement.Allocations = 2;
    measurement.RenderLimit = TRenderLimit{3e-5, 2.5e-5, 1.2};
    measurement.FramesComposed = 3;
    EXPECT_EQ(FormatMeasurement(measurement), "ticks 4\n"
                                              "frames_composed 3\n"
                                              "seconds 2\n"
                                              "ticks_per_second 2\n"
                                              "step_seconds 1.5\n"
                                              "render_seconds 0.25\n"
                                              "neighbours_per_step 12.5\n"
                                              "allocations_per_tick 0.5\n"
                                              "render_limit_ratio 1.2\n"
                                              "render_frame_seconds 3e-05\n"
                                              "render_baseline_seconds 2.5e-05\n");
}

// The executable with its own count of allocations: a steady state without user action
// allocates nothing per tick, with the default colony and with 5000 ants still crowding on the
// start word, whether the ticks compose their frames or not.
TEST(Measurement, TheRunnerPrintsTheFiguresAndAllocatesNothingInTheSteadyState) {
    const struct {
        const char* Scenario;
        std::vector<std::string> Options;
        // The counts are doubles because the printed figures are parsed as doubles. Whole numbers
        // such as 300 are exact in that type, so EXPECT_EQ works on them.
        double Ticks;
        double FramesComposed;
    } scenarios[] = {
        {"tick 1200\ntick 300\n", {"--stats"}, 300.0, 0.0},
        {"tick 1200\ntick 300\n", {"--stats", "--every-frame"}, 300.0, 300.0},
        {"apply \"5000\" \"0.2\" \"1\"\ntick 50\ntick 150\n", {"--stats"}, 150.0, 0.0}};
    for (const auto& [scenario, options, ticks, framesComposed] : scenarios) {
        // The last option tells the first two cases apart, as their scenarios are the same. Each
        // case therefore needs at least one option.
        SCOPED_TRACE(std::string(scenario) + " " + options.back());
        std::vector<std::string> arguments = options;
        arguments.emplace_back("-");
        const TProgramRun run = RunProgram(WUSEL_HEADLESS_PATH, arguments, {.Input = scenario});
        ASSERT_EQ(run.ExitCode, 0) << run.Stderr;
        std::map<std::string, double> figures;
        std::vector<std::string> names;
        std::istringstream lines(run.Stdout);
        std::string name;
        double value = 0.0;
        // The loop ends at the first line that is not a name followed by a number, which leaves
        // the names after it out of the list. The vector keeps order and repeats, which the map
        // would lose.
        while (lines >> name >> value) {
            figures[name] = value;
            names.push_back(name);
        }
        const std::vector<std::string> expected = {"ticks",
                                                   "frames_composed",
                                                   "seconds",
                                                   "ticks_per_second",
                                                   "step_seconds",
                                                   "render_seconds",
                                                   "neighbours_per_step",
                                                   "allocations_per_tick",
                                                   "render_limit_ratio",
                                                   "render_frame_seconds",
                                                   "render_baseline_seconds"};
        // This check also guards the lookups below: operator[] inserts 0 for a name that was not
        // printed, so a lost allocations_per_tick line would otherwise pass as 0.
        EXPECT_EQ(names, expected);
        EXPECT_EQ(figures["ticks"], ticks);
        EXPECT_EQ(figures["frames_composed"], framesComposed);
        EXPECT_EQ(figures["allocations_per_tick"], 0.0);
        // Every ant meets itself, so a mean above 1 shows that real neighbours were found.
        EXPECT_GT(figures["neighbours_per_step"], 1.0);
        EXPECT_GT(figures["render_limit_ratio"], 0.0);
    }
}

} // namespace

/*
 * Drives TSessionReplay as a caller with its own ticks does and compares the outcome with that of
 * RunCommands on the same scenario. RunDue carries out the actions due at the current point; the
 * caller then ticks the garden, reports it with CountTick and calls RunDue again, until Finished.
 * The replay never ticks the garden in these tests, so a forgotten CountTick would leave it
 * waiting. Gardens come from the same start, which makes their states comparable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/garden.h"
#include "app/scenario.h"
#include "app/session_replay.h"
#include "app/state_dump.h"
#include "app/state_file.h"
#include "runner/runner.h"
#include "support/program_start.h"
#include "support/temp_dir.h"

namespace {

class SessionReplayTest : public ProgramStartTest {
protected:
    TWorldStart Start() const { return TWorldStart{.Sprites = Sprites()}; }

    TGarden Fresh() const {
        TGarden garden;
        garden.Start(Start());
        return garden;
    }

    /// Plays the scenario on the garden tick by tick, as the window's ticks come.
    void Play(TGarden& garden, const std::string& scenario) {
        TSessionReplay replay(ParseScenario(scenario));
        // Actions ahead of the first tick are due at once, and a scenario without ticks is
        // finished by this call alone.
        replay.RunDue(garden, Start());
        while (!replay.Finished()) {
            garden.Tick();
            // Counted after the garden's tick and before RunDue, so that an action after "tick 2"
            // meets a garden that has made both ticks.
            replay.CountTick();
            replay.RunDue(garden, Start());
        }
    }

    TTempDir dir;
};

// Tick by tick, the actions at their ticks, a load, and outputs and films that write nothing:
// the same garden as the runner's.
TEST_F(SessionReplayTest, GoesAsTheRunnerGoes) {
    // Four ticks and a piece of food set this state apart from a fresh garden, so a skipped load
    // would show.
    TGarden saved = Fresh();
    for (int i = 0; i < 4; ++i) {
        saved.Tick();
    }
    saved.Press(200, 150, TTool::Food);
    const std::string state = dir / "state.wusel";
    SaveGarden(saved, state);
    const std::string scenario = "tick 3\n"
                                 "press 320 200 food\n"
                                 "load \"" +
                                 state +
                                 "\"\n"
                                 "tick 2\n"
                                 "press 100 120 nest\n"
                                 "apply \"1000\" \"0.4\" \"2\"\n"
                                 "dump \"" +
                                 dir / "dump.txt" +
                                 "\"\n"
                                 "save \"" +
                                 dir / "save.wusel" +
                                 "\"\n"
                                 "snapshot \"" +
                                 dir / "frame.png" +
                                 "\"\n"
                                 "stats \"" +
                                 dir / "stats.csv" +
                                 "\" every 1\n"
                                 "film \"" +
                                 dir / "film.gif" +
                                 "\" every 2 frames 3\n"
                                 "tick 0\n"
                                 "press 330 210 scare\n"
                                 "tick 4\n"
                                 "press 100 120 remove\n";
    TGarden played = Fresh();
    Play(played, scenario);
    TGarden run = Fresh();
    std::vector<TCommand> commands = ParseScenario(scenario);
    // The runner would write the dump, save, snapshot and stats files, so these are taken out. The
    // film stays because it lets ticks pass: 3 frames, one every 2 ticks, make 6.
    std::erase_if(commands, [](const TCommand& c) {
        return c.Kind != TCommandKind::Tick && c.Kind != TCommandKind::Press &&
               c.Kind != TCommandKind::Apply && c.Kind != TCommandKind::Load &&
               c.Kind != TCommandKind::Film;
    });
    for (TCommand& command : commands) {
        if (command.Kind == TCommandKind::Film) {
            // The runner's film gets a name of its own, so that a film.gif in the directory could
            // only come from the replay.
            command.Path = dir / "runner.gif";
        }
    }
    RunCommands(run, commands);
    // The load sets the count to 4, which drops the 3 ticks before it. Then come 2 ticks, 6 from
    // the film, none from "tick 0", and 4 more: 16.
    EXPECT_EQ(played.World().TickCount(), 4u + 2 + 6 + 4);
    EXPECT_TRUE(FormatState(played.World()) == FormatState(run.World()));
    EXPECT_EQ(played.PanelTexts(), (TPanelTexts{"1000", "0.4", "2"}));
    // Only the runner's film and the state saved above may exist; the replay passed its output
    // commands without writing.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"runner.gif", "state.wusel"}));
}

TEST_F(SessionReplayTest, RunsEachActionBeforeTheTickAfterItsTicks) {
    TGarden garden = Fresh();
    TSessionReplay replay(ParseScenario("press 300 200 food\ntick 2\npress 100 100 nest\n"));
    // Each food or nest press here adds one object, so the count shows whether the action has run.
    const auto scenery = [&] { return garden.World().Scenery().Count(); };
    const size_t before = scenery();
    // The result says whether an action ran in this call. It is true here, false after the first
    // tick, and true again after the second, when the nest is due.
    EXPECT_TRUE(replay.RunDue(garden, Start()));
    EXPECT_EQ(scenery(), before + 1);
    EXPECT_FALSE(replay.Finished());
    garden.Tick();
    replay.CountTick();
    EXPECT_FALSE(replay.RunDue(garden, Start()));
    EXPECT_EQ(scenery(), before + 1);
    garden.Tick();
    replay.CountTick();
    EXPECT_TRUE(replay.RunDue(garden, Start()));
    EXPECT_EQ(scenery(), before + 2);
    EXPECT_TRUE(replay.Finished());
}

TEST_F(SessionReplayTest, AnEmptyScenarioIsFinishedAtOnce) {
    TGarden garden = Fresh();
    // A comment, a blank line and zero ticks hold neither an action nor anything to wait for.
    TSessionReplay replay(ParseScenario("# nothing\n\ntick 0\n"));
    EXPECT_FALSE(replay.RunDue(garden, Start()));
    EXPECT_TRUE(replay.Finished());
}

TEST_F(SessionReplayTest, ARefusedLoadLeavesTheGardenAndEndsTheReplay) {
    TGarden garden = Fresh();
    // One tick moves the garden off its start state, so that a garden merely started anew would
    // not pass for an untouched one.
    garden.Tick();
    const std::string before = FormatState(garden.World());
    TSessionReplay replay(
        ParseScenario("load \"" + dir / "missing.wusel" + "\"\npress 300 200 food\ntick 5\n"));
    try {
        replay.RunDue(garden, Start());
        ADD_FAILURE() << "loaded";
    } catch (const TReplayLoadError& error) {
        EXPECT_EQ(error.Line, 1);
        EXPECT_EQ(error.Path, dir / "missing.wusel");
        EXPECT_EQ(std::string(error.what()),
                  "line 1: cannot read " + dir / "missing.wusel" + ": No such file or directory");
    }
    // The failed load drops what follows it: the press is not made and the 5 ticks are not waited
    // for.
    EXPECT_TRUE(replay.Finished());
    EXPECT_TRUE(FormatState(garden.World()) == before);
}

} // namespace

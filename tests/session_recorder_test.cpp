/*
 * Checks that user actions are recorded as a scenario text that ParseScenario and RunCommands take
 * back. The recorder is given absolute tick counts and writes the ticks passed since its previous
 * entry as a tick line before the action. The first tests compare the exact text, the middle ones
 * provoke TSessionRecordingError and look at what is left in the file, and the last replays a
 * recording and compares the resulting state with the live garden's.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "app/garden.h"
#include "app/scenario.h"
#include "app/session_recorder.h"
#include "app/state_dump.h"
#include "app/state_file.h"
#include "runner/runner.h"
#include "support/file_size_limit.h"
#include "support/file_text.h"
#include "support/program_start.h"
#include "support/temp_dir.h"

namespace {

class SessionRecorderTest : public ProgramStartTest {
protected:
    // Declared before path, which is built from it.
    TTempDir dir;
    std::string path = dir / "session.txt";
};

TEST_F(SessionRecorderTest, WritesTheTicksBetweenTheActions) {
    TSessionRecorder recorder(path, 0);
    // The recording starts at tick 0, so this gives "tick 5". The apply at the same tick needs no
    // tick line, the next press gives 12 - 5 = 7, and Finish gives 20 - 12 = 8.
    recorder.Press(5, 300, 250, TTool::Food);
    recorder.Apply(5, TPanelTexts{"1500", "0.3", "2"});
    recorder.Press(12, 10, 479, TTool::Remove);
    recorder.Finish(20);
    EXPECT_EQ(ReadWholeFile(path), "tick 5\n"
                                   "press 300 250 food\n"
                                   "apply \"1500\" \"0.3\" \"2\"\n"
                                   "tick 7\n"
                                   "press 10 479 remove\n"
                                   "tick 8\n");
}

TEST_F(SessionRecorderTest, WritesNoTickLineForNoTicks) {
    TSessionRecorder recorder(path, 40);
    // The recording starts at tick 40, so the difference is 0 here and at Finish, and no "tick 0"
    // may appear.
    recorder.Press(40, 1, 2, TTool::Obstacle);
    recorder.Finish(40);
    EXPECT_EQ(ReadWholeFile(path), "press 1 2 obstacle\n");
}

TEST_F(SessionRecorderTest, BeginsWithTheStartStateAndCountsFromItsTick) {
    TSessionRecorder recorder(path, 3000, "/states/a b.wusel");
    // 3030 - 3000 = 30 ticks since the start state; the absolute count never reaches the file.
    recorder.Press(3030, 7, 8, TTool::Nest);
    recorder.Finish(3031);
    EXPECT_EQ(ReadWholeFile(path), "load \"/states/a b.wusel\"\n"
                                   "tick 30\n"
                                   "press 7 8 nest\n"
                                   "tick 1\n");
}

TEST_F(SessionRecorderTest, ALoadGoesOnFromTheLoadedTick) {
    TSessionRecorder recorder(path, 0);
    // The first number is the tick at which the load happens, the last the tick count of the
    // loaded state. The line before it is thus 50 - 0, and the next press counts 9010 - 9000 = 10.
    recorder.Load(50, "/s.wusel", 9000);
    recorder.Press(9010, 1, 1, TTool::Scare);
    recorder.Finish(9010);
    EXPECT_EQ(ReadWholeFile(path), "tick 50\nload \"/s.wusel\"\ntick 10\npress 1 1 scare\n");
}

TEST_F(SessionRecorderTest, FlushesEveryLine) {
    TSessionRecorder recorder(path, 0);
    recorder.Press(3, 1, 2, TTool::Obstacle);
    // The recorder is still alive and unfinished, so the text must already be in the file and not
    // in a buffer.
    EXPECT_EQ(ReadWholeFile(path), "tick 3\npress 1 2 obstacle\n");
}

TEST_F(SessionRecorderTest, TextsAreQuotedSoThatTheParserReadsThemBack) {
    // An empty text, one with a quote, a hash, a backslash and outer spaces, and one that would
    // read as a comment if it stood unquoted at the start of a line.
    const TPanelTexts odd{"", " \"#\\ ", "# 1"};
    {
        TSessionRecorder recorder(path, 0);
        recorder.Apply(0, odd);
    }
    const std::vector<TCommand> commands = ParseScenario(ReadWholeFile(path));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].Texts.AntCount, odd.AntCount);
    EXPECT_EQ(commands[0].Texts.Randomness, odd.Randomness);
    EXPECT_EQ(commands[0].Texts.Speed, odd.Speed);
}

struct TBadPlace {
    const char* Name;
    std::string Path; ///< relative to the test's directory when it does not start with '/'
};

// GoogleTest finds this overload by its name and argument type. PrintToStringParamName makes the
// test's name suffix from it, so each Name must be unique and hold only letters, digits and
// underscores.
void PrintTo(const TBadPlace& place, std::ostream* out) {
    *out << place.Name;
}

class RecordingPlaceTest : public ::testing::TestWithParam<TBadPlace> {};

// A file that cannot be made, or a disk that takes nothing, is an error that names the path.
TEST_P(RecordingPlaceTest, AnUnwritablePlaceIsAnError) {
    TTempDir dir;
    std::filesystem::create_directory(dir / "a directory");
    // An absolute path such as /dev/full is taken as it is; the others are put below the temporary
    // directory.
    const std::string path =
        GetParam().Path.front() == '/' ? GetParam().Path : dir / GetParam().Path;
    try {
        // The constructor stands inside the try as well, because the test leaves open which of the
        // calls reports the error.
        TSessionRecorder recorder(path, 0, "/s.wusel");
        recorder.Press(1, 1, 1, TTool::Food);
        recorder.Finish(2);
        FAIL() << "no error";
    } catch (const TSessionRecordingError& error) {
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Places, RecordingPlaceTest,
                         ::testing::Values(TBadPlace{"MissingDirectory", "missing/s.txt"},
                                           TBadPlace{"Directory", "a directory"},
                                           TBadPlace{"FullDisk", "/dev/full"}),
                         ::testing::PrintToStringParamName());

TEST_F(SessionRecorderTest, ALineBreakInATextEndsTheRecording) {
    TSessionRecorder recorder(path, 0);
    recorder.Press(1, 1, 1, TTool::Food);
    EXPECT_THROW(recorder.Apply(2, TPanelTexts{"20\n00", "0.2", "1"}), TSessionRecordingError);
    // After one refused action the recorder stays closed, even for an action that would be fine by
    // itself. The file also lacks a tick line for the step from 1 to 2.
    EXPECT_THROW(recorder.Press(3, 1, 1, TTool::Food), TSessionRecordingError);
    EXPECT_EQ(ReadWholeFile(path), "tick 1\npress 1 1 food\n");
}

// Nothing is written under the recording's name before it begins: a start that fails leaves an
// older recording of the name as it was, or no file.
TEST_F(SessionRecorderTest, AStartThatFailsLeavesTheNameAsItWas) {
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older);
        if (older) {
            WriteWholeFile(path, "tick 5\n");
        }
        EXPECT_THROW(TSessionRecorder(path, 0, "/states/two\nlines.wusel"), TSessionRecordingError);
        EXPECT_EQ(std::filesystem::exists(path), older);
        EXPECT_EQ(ReadWholeFile(path), older ? "tick 5\n" : "");
        std::filesystem::remove(path);
        // With the recording's name removed, anything still here would be a helper file left by
        // the failed start.
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    }
}

// A disk that takes only part of a line: the part is taken back, the recording ends with the
// line before, and the message names the tick it ends at.
TEST_F(SessionRecorderTest, AFullDiskEndsTheRecordingAfterAWholeLine) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node's files know no size limit of the process";
#endif
    // The load line takes 27 bytes and each of the first tick and press pairs 7 + 19 = 26. With
    // room for 100, two pairs and a third tick line end at 86, and the third press line would need
    // 105, so it is cut in the middle. The other limits also fall inside a press line.
    for (const rlim_t room : {rlim_t{100}, rlim_t{101}, rlim_t{117}, rlim_t{150}}) {
        SCOPED_TRACE(room);
        TSessionRecorder recorder(path, 0, "/states/start.wusel");
        std::string message;
        {
            // The limit object lives only in this block; the checks below run after it is gone.
            const TFileSizeLimit limit(room);
            try {
                for (uint64_t tick = 1; tick < 100; ++tick) {
                    recorder.Press(tick * 3, 300, 250, TTool::Food);
                }
            } catch (const TSessionRecordingError& error) {
                message = error.what();
            }
        }
        const std::string text = ReadWholeFile(path);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        EXPECT_LE(text.size(), room);
        // The recording starts at tick 0, so the sum of the tick lines that survived is the tick
        // the message must name.
        uint64_t ticks = 0;
        for (const TCommand& command : ParseScenario(text)) {
            ticks += command.Kind == TCommandKind::Tick ? static_cast<uint64_t>(command.Ticks) : 0;
        }
        // "File too large" is the system's text for EFBIG, the error of a write beyond the
        // process's file size limit.
        EXPECT_EQ(message, "cannot write the recording file \"" + path +
                               "\": File too large; it ends at tick " + std::to_string(ticks));
        std::filesystem::remove(path);
    }
}

// What a garden does, recorded as it happens, the runner does from the recording: the same
// state at the end, also from a state saved in the middle.
TEST_F(SessionRecorderTest, TheRunnerReplaysTheRecordingBitForBit) {
    TGarden garden;
    garden.Start(TWorldStart{.Sprites = Sprites()});
    const auto tick = [&](int count) {
        for (int i = 0; i < count; ++i) {
            garden.Tick();
        }
    };
    const auto now = [&] { return garden.World().TickCount(); };
    // Ticks before the recording begins make its start tick differ from 0, so a mix-up of absolute
    // and relative counts would show.
    tick(7);
    const std::string start = dir / "start.wusel";
    // Saved before the recorder is made and with no tick in between, so that the state and the
    // recorder's start tick agree.
    SaveGarden(garden, start);
    TSessionRecorder recorder(path, now(), start);
    tick(5);
    garden.Press(320, 200, TTool::Food);
    recorder.Press(now(), 320, 200, TTool::Food);
    // A second press at the same tick: the recording has to keep the order of the two.
    garden.Press(100, 100, TTool::Nest);
    recorder.Press(now(), 100, 100, TTool::Nest);
    tick(3);
    garden.ApplySettings({"1200", "0.5", "3"});
    recorder.Apply(now(), TPanelTexts{"1200", "0.5", "3"});
    tick(4);
    garden.Press(320, 200, TTool::Scare);
    recorder.Press(now(), 320, 200, TTool::Scare);
    tick(6);
    recorder.Finish(now());

    TGarden replayed;
    replayed.Start(TWorldStart{.Sprites = Sprites()});
    // The new garden has not ticked; the load line at the head of the recording takes it to tick
    // 7.
    RunCommands(replayed, ParseScenario(ReadWholeFile(path)));
    EXPECT_EQ(replayed.World().TickCount(), now());
    // Compared inside EXPECT_TRUE, so a mismatch does not print two whole states.
    EXPECT_TRUE(FormatState(replayed.World()) == FormatState(garden.World()));
}

} // namespace

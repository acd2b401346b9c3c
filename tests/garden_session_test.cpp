/*
 * Drives a TGardenSession through recording, replay, film and their failures, and checks the news
 * each call returns. The fixture starts a fresh session and a folder for each test. Recording and
 * replay are judged against the runner: a second garden plays the same scenario from the same
 * start, and the two worlds must format to the same state text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/garden_session.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "app/state_file.h"
#include "platform/film_palette.h"
#include "runner/runner.h"
#include "support/file_text.h"
#include "support/program_start.h"
#include "support/temp_dir.h"

namespace {

// A folder of the test's own that says when it is gone.
class TTestPlace : public TFilmPlace {
public:
    // The place keeps a reference to the flag, so the flag must outlive it. The constructor leaves
    // the flag alone; the caller sets it to false first.
    TTestPlace(std::string folder, bool& gone) : folder_(std::move(folder)), gone_(gone) {}
    ~TTestPlace() override { gone_ = true; }
    // A copy would set the flag when it died, while the original was still in use.
    TTestPlace(const TTestPlace&) = delete;
    TTestPlace& operator=(const TTestPlace&) = delete;

    std::string FilePath(const std::string& name) const override { return folder_ + "/" + name; }

private:
    std::string folder_;
    bool& gone_;
};

class GardenSessionTest : public ProgramStartTest {
protected:
    // The member initializers have already run here, so the session has its sprites before it
    // starts.
    GardenSessionTest() { session.Start(std::nullopt); }

    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(session.Tick().Failures.empty());
        }
    }

    /// A garden that ran the scenario in the runner from the normal start.
    TGarden RunnersGarden(const std::string& scenario) const {
        TGarden garden;
        // The same start as the session's, without which the state texts could not be compared.
        garden.Start(TWorldStart{.Sprites = Sprites()});
        RunCommands(garden, ParseScenario(scenario));
        return garden;
    }

    // Declared before the session, so that the session is destroyed first, while the folder object
    // still exists.
    TTempDir dir;
    TGardenSession session{TWorldStart{.Sprites = Sprites()}};
};

// Every press and apply goes to the garden and to the recording, which the runner plays back
// to the same colony, a load within it included.
TEST_F(GardenSessionTest, RecordsWhatTheGardenDoesForTheRunner) {
    // The recording begins at tick 3, but the garden that plays it back begins anew. The two can
    // only agree if the recording brings its start state along.
    Ticks(3);
    const std::string state = dir / "state.wusel";
    // Saved before the recording starts and loaded in the middle of it, so the playback has to
    // repeat the load as well.
    SaveGarden(session.Garden(), state);
    const std::string recording = dir / "session.txt";
    session.StartRecording(recording, dir / "session.txt.start.wusel");
    EXPECT_TRUE(session.Recording());
    Ticks(4);
    EXPECT_FALSE(session.Press(320, 200, TTool::Food).Refused);
    EXPECT_FALSE(session.Apply({"9999", "0.4", "2"}).Refused);
    // The garden took 5000 for the 9999 asked for, without refusing the action.
    EXPECT_EQ(session.Garden().PanelTexts(), (TPanelTexts{"5000", "0.4", "2"}));
    Ticks(2);
    const TSessionNews load = session.Load(state);
    EXPECT_TRUE(load.NewColony);
    EXPECT_TRUE(load.PanelTexts);
    EXPECT_TRUE(session.HasRead(state));
    Ticks(5);
    EXPECT_TRUE(session.Press(100, 100, TTool::Nest).Failures.empty());
    Ticks(1);
    // The recording is ended before its file is read back below.
    const TSessionNews stop = session.StopRecording();
    EXPECT_TRUE(stop.Ended);
    EXPECT_FALSE(session.Recording());

    TGarden replayed;
    replayed.Start(TWorldStart{.Sprites = Sprites()});
    RunCommands(replayed, ParseScenario(ReadWholeFile(recording)));
    // Comparing inside EXPECT_TRUE keeps two whole state texts out of the failure message.
    EXPECT_TRUE(FormatState(replayed.World()) == FormatState(session.Garden().World()));
}

// A replay starts a new colony, runs its actions at their ticks while the user's are refused,
// and ends where the runner ends.
TEST_F(GardenSessionTest, ReplaysAsTheRunnerRunsAndRefusesTheUsersActions) {
    // Each tick command counts on from the one before: the press comes at tick 2, the apply at 2 +
    // 3 = 5, and the end at 5 + 4 = 9.
    const std::string scenario = "tick 2\npress 320 200 food\ntick 3\napply 300 0.5 3\ntick 4\n";
    // Moves the old colony off tick 0, so that the count of 0 below shows a new one.
    Ticks(7);
    const TSessionNews start = session.StartReplay(ParseScenario(scenario), dir / "s.txt");
    EXPECT_TRUE(start.NewColony);
    EXPECT_TRUE(session.Replaying());
    EXPECT_EQ(session.Garden().World().TickCount(), 0u);
    EXPECT_TRUE(session.Press(1, 1, TTool::Nest).Refused);
    EXPECT_TRUE(session.Apply({"50", "0", "1"}).Refused);
    std::vector<uint64_t> acted;
    bool ended = false;
    while (session.Replaying()) {
        const TSessionNews news = session.Tick();
        if (news.Acted) {
            acted.push_back(session.Garden().World().TickCount());
        }
        // Overwritten on each pass, so what remains is the news of the tick that finished the
        // replay.
        ended = news.Ended;
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(acted, (std::vector<uint64_t>{2, 5}));
    EXPECT_EQ(session.Garden().World().TickCount(), 9u);
    EXPECT_EQ(session.Garden().PanelTexts(), (TPanelTexts{"300", "0.5", "3"}));
    EXPECT_TRUE(FormatState(session.Garden().World()) ==
                FormatState(RunnersGarden(scenario).World()));
}

// A part that fails ends, and the news says which, why and where; the garden goes on.
TEST_F(GardenSessionTest, APartThatFailsEndsWithItsNews) {
    const std::string missing = dir / "missing.wusel";
    // The load on the scenario's second line falls due within the first tick. The failure names
    // the file that could not be loaded, not the scenario's own path.
    session.StartReplay(ParseScenario("tick 1\nload \"" + missing + "\"\ntick 5\n"), dir / "s.txt");
    const TSessionNews news = session.Tick();
    EXPECT_TRUE(news.Ended);
    ASSERT_EQ(news.Failures.size(), 1u);
    EXPECT_EQ(news.Failures[0].Part, TSessionPart::Replay);
    EXPECT_EQ(news.Failures[0].Path, missing);
    EXPECT_EQ(news.Failures[0].Line, 2);
    EXPECT_FALSE(session.Replaying());
    EXPECT_EQ(session.Garden().World().TickCount(), 1u);

    const std::string recording = dir / "session.txt";
    session.StartRecording(recording, dir / "start.wusel");
    // No line of a scenario holds a line break.
    const TSessionNews apply = session.Apply({"70", "0.2", "1\n"});
    // The garden has taken the settings although the recording could not hold them: only the
    // recording ends.
    EXPECT_EQ(session.Garden().World().Colony().Ants.size(), 70u);
    EXPECT_TRUE(apply.Ended);
    ASSERT_EQ(apply.Failures.size(), 1u);
    EXPECT_EQ(apply.Failures[0].Part, TSessionPart::Recording);
    EXPECT_EQ(apply.Failures[0].Path, recording);
    EXPECT_FALSE(session.Recording());
}

TEST_F(GardenSessionTest, ARecordingThatCannotBeginSaysWhichFile) {
    const std::string nowhere = dir / "no folder/start.wusel";
    try {
        session.StartRecording(dir / "session.txt", nowhere);
        // Reached only if nothing was thrown; FAIL also leaves the test.
        FAIL() << "began without its start state";
    } catch (const TSessionError& error) {
        EXPECT_EQ(error.Failure.Part, TSessionPart::StartState);
        EXPECT_EQ(error.Failure.Path, nowhere);
    }
    const std::string recording = dir / "no folder/session.txt";
    try {
        // Here the start state can be written and the recording cannot, so the start state must be
        // gone again when the folder is checked below.
        session.StartRecording(recording, dir / "start.wusel");
        FAIL() << "began a recording that cannot be written";
    } catch (const TSessionError& error) {
        EXPECT_EQ(error.Failure.Part, TSessionPart::Recording);
        EXPECT_EQ(error.Failure.Path, recording);
    }
    EXPECT_FALSE(session.Recording());
    EXPECT_TRUE(dir.Names().empty()) << "the start state of a recording that never began stays";
}

// A film takes a frame after every tick and keeps its place until it is gone.
TEST_F(GardenSessionTest, FilmsEveryTickInItsPlace) {
    bool gone = false;
    // The film owns the place from here on; the test sees its end only through the flag.
    session.StartFilm(std::make_unique<TTestPlace>(dir.Path().string(), gone), MakeFilmPalette());
    EXPECT_TRUE(session.Filming());
    Ticks(3);
    EXPECT_EQ(session.FilmFrames(), 3);
    EXPECT_FALSE(session.FilmFull());
    std::unique_ptr<TSessionFilm> film = session.StopFilm();
    EXPECT_FALSE(session.Filming());
    EXPECT_EQ(session.FilmFrames(), 0);
    // This tick comes after the film was handed over, so its count must stay at 3.
    Ticks(1);
    ASSERT_NE(film, nullptr);
    EXPECT_EQ(film->FrameCount(), 3);
    film->SaveAs(dir / "saved.gif");
    EXPECT_FALSE(gone);
    film.reset();
    EXPECT_TRUE(gone);
    // The place lies in this same folder, so a working file left behind by the film would show up
    // here.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"saved.gif"}));
}

} // namespace

/*
 * Checks the scenario commands that write a GIF film or numbered PNG pictures, from parsing to the
 * files on disk. The parsing tests cover accepted lines, error messages and the delay between
 * frames. The writing tests run a command on a garden with fixed scenery and compare the result
 * with frames collected from a second garden, started the same way and ticked one by one. The last
 * test runs the headless program on targets that cannot be written and checks its exit status, its
 * error line and what is left on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/state_dump.h"
#include "platform/film_palette.h"
#include "platform/pictures.h"
#include "runner/filming.h"
#include "runner/runner.h"
#include "support/file_text.h"
#include "support/gif_film.h"
#include "support/headless_program.h"
#include "support/sysfs_refusal.h"
#include "support/temp_dir.h"

namespace {

/// Food, a nest and a stone by the start word, so that the frames change.
constexpr const char* Scenery = "press 300 230 food\npress 200 230 nest\npress 260 215 obstacle\n";

// The garden under test and the reference garden both start here, since their frames can only
// match if they begin alike. The scenery uses up no ticks: a film of 5 frames, one every 3 ticks,
// still ends at tick count 15.
TGarden StartedWithScenery() {
    TGarden garden;
    garden.Start();
    RunCommands(garden, ParseScenario(Scenery));
    return garden;
}

/// The frames a film of Frames frames, one every Every ticks, must hold: those composed by the
/// ticks 1, 1 + Every, 1 + 2 * Every, ... of a garden that runs the same ticks one by one.
std::vector<std::vector<uint32_t>> ExpectedFrames(int64_t every, int64_t frames) {
    TGarden garden = StartedWithScenery();
    std::vector<std::vector<uint32_t>> expected;
    // Runs the ticks after the last kept frame too, as the command does. With every = 3 and frames
    // = 5 the loop makes 15 ticks and keeps the frames of the 1st, 4th, 7th, 10th and 13th.
    for (int64_t tick = 0; tick < every * frames; ++tick) {
        garden.Tick();
        if (tick % every == 0) {
            const TBitmap& frame = garden.World().Map().Frame().Bitmap();
            // Copies the pixels, because the bitmap belongs to the garden, which goes on ticking.
            expected.emplace_back(frame.Bits(),
                                  frame.Bits() + static_cast<size_t>(frame.Width()) *
                                                     static_cast<size_t>(frame.Height()));
        }
    }
    return expected;
}

// ---------------------------------------------------------------------------------------------
// The commands in the scenario

TEST(FilmCommands, ReadTheirFileTheTicksPerFrameAndTheFrames) {
    // Quotes allow spaces in a file name, and the keywords may be written in capitals. The third
    // line sits exactly on the limit for the whole film: 1000000000 ticks times 1 frame.
    const std::vector<TCommand> commands = ParseScenario("film \"my film.gif\" every 5 frames 600\n"
                                                         "frames out EVERY 1 FRAMES 1000000\n"
                                                         "film f.gif every 1000000000 frames 1\n"
                                                         "save s.txt\n"
                                                         "load \"s 2.txt\"\n");
    // An assertion that ends the test, as the lines below index the commands.
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].Kind, TCommandKind::Film);
    EXPECT_EQ(commands[0].Path, "my film.gif");
    EXPECT_EQ(commands[0].Every, 5);
    EXPECT_EQ(commands[0].Frames, 600);
    EXPECT_EQ(commands[1].Kind, TCommandKind::Frames);
    EXPECT_EQ(commands[1].Path, "out");
    EXPECT_EQ(commands[1].Every, 1);
    EXPECT_EQ(commands[1].Frames, MaxFilmFrames);
    EXPECT_EQ(commands[2].Every, MaxTickCount);
    EXPECT_EQ(commands[3].Kind, TCommandKind::Save);
    EXPECT_EQ(commands[3].Path, "s.txt");
    EXPECT_EQ(commands[4].Kind, TCommandKind::Load);
    EXPECT_EQ(commands[4].Path, "s 2.txt");
}

// Each number has its own range, and their product has one too: 1001 and 1000000 are both allowed,
// but together they make 1001000000 ticks, over the limit of 1000000000. Keywords in mixed case,
// such as "Every", are refused.
TEST(FilmCommands, RejectMalformedLinesWithTheirNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"film f.gif every 5 frames", "line 1: missing argument, expected: film FILE every K "
                                      "frames N"},
        {"frames d every 5 frames 6 7", "line 1: extra argument '7'"},
        {"film f.gif each 5 frames 6", "line 1: expected the word 'every', found 'each'"},
        {"film f.gif Every 5 frames 6", "line 1: expected the word 'every', found 'Every'"},
        {"film f.gif every 5 times 6", "line 1: expected the word 'frames', found 'times'"},
        {"film f.gif every five frames 6", "line 1: not a whole number: 'five'"},
        {"film f.gif every 0 frames 6",
         "line 1: ticks per frame out of range: '0' (1 to 1000000000)"},
        {"frames d every 1 frames -3", "line 1: frame count out of range: '-3' (1 to 1000000)"},
        {"frames d every 1 frames 1000001", "line 1: frame count out of range: '1000001'"},
        {"film f.gif every 1001 frames 1000000",
         "line 1: 1000000 frames, one every 1001 ticks, are more than 1000000000 ticks"},
        {"film \"\" every 1 frames 1", "line 1: empty file name"},
        {"tick 1\nsave", "line 2: missing argument, expected: save FILE"},
        {"load a b", "line 1: extra argument 'b', expected: load FILE"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        try {
            ParseScenario(text);
            ADD_FAILURE() << "accepted";
        } catch (const TScenarioError& error) {
            // Compares only the start of the message, so a case may leave out the tail, such as
            // the expected form of the command.
            EXPECT_EQ(std::string(error.what()).substr(0, message.size()), message);
        }
    }
}

// GIF delays count hundredths of a second in 16 bits, so the delay is every * 100 / 30, rounded to
// nearest and capped at 65535. 2 ticks give 6.67, so 7; 19660 give 65533.3, so 65533; 19661 would
// give 65536.7 and stay at the cap.
TEST(FilmCommands, TheDelayPlaysThirtyTicksPerSecond) {
    const std::vector<std::pair<int64_t, int32_t>> cases = {
        {1, 3},    {2, 7},         {3, 10},        {5, 17},
        {30, 100}, {19660, 65533}, {19661, 65535}, {MaxTickCount, 65535},
    };
    for (const auto& [every, delay] : cases) {
        EXPECT_EQ(FilmFrameDelay(every), delay) << every;
    }
}

// ---------------------------------------------------------------------------------------------
// What they write

TEST(FilmCommands, AFilmHoldsEveryKthFrameFromTheFirstTickAndLoops) {
    TTempDir dir;
    TGarden garden = StartedWithScenery();
    // The slash binds tighter than the plus, so the path is joined first and then put into the
    // command.
    RunCommands(garden, ParseScenario("film " + dir / "film.gif" + " every 3 frames 5\n"));
    EXPECT_EQ(garden.World().TickCount(), 15u);
    // The film must be the only file, with no temporary one left beside it.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"film.gif"});

    const TReadFilm film = ReadFilm(dir / "film.gif");
    // Built afresh here, so the comparison below relies on this function giving the same colours
    // as the film was written with.
    const TGifPalette palette = MakeFilmPalette();
    EXPECT_EQ(film.Width, 640);
    EXPECT_EQ(film.Height, 479);
    EXPECT_EQ(film.LoopCount, 0) << "0 loops for ever";
    const std::vector<std::vector<uint32_t>> expected = ExpectedFrames(3, 5);
    // Stops the test on a wrong count, since the loop indexes the film by the expected frames.
    ASSERT_EQ(film.Images.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // 3 ticks at 30 per second last a tenth of a second, or 10 hundredths.
        EXPECT_EQ(film.Images[i].Control.DelayTime, 10);
        size_t differing = 0;
        for (size_t p = 0; p < expected[i].size(); ++p) {
            // The film holds only palette colours, so each expected pixel is first mapped to its
            // nearest one. Mismatches are counted instead of checked singly, because a frame has
            // 640 * 479 = 306560 pixels and a broken one would flood the output.
            differing += film.Shown[i][p] != palette.Colours()[palette.Nearest(expected[i][p])];
        }
        EXPECT_EQ(differing, 0u);
    }
    // The frames change from one to the next: the ants walk.
    EXPECT_NE(film.Shown[0], film.Shown[4]);
}

TEST(FilmCommands, FramesAreNumberedPngsOfTheSameFramesAndTheNextCommandFollows) {
    TTempDir dir;
    // The folder must exist beforehand: the command does not create it, and a missing one ends the
    // run with an error.
    std::filesystem::create_directory(dir / "frames");
    TGarden garden = StartedWithScenery();
    RunCommands(garden, ParseScenario("frames " + dir / "frames" +
                                      " every 4 frames 3\n"
                                      "tick 2\n"));
    // 3 frames every 4 ticks make 12, and the tick command after them adds 2.
    EXPECT_EQ(garden.World().TickCount(), 14u);
    const std::vector<std::string> names = {"000000.png", "000001.png", "000002.png"};
    const std::vector<std::vector<uint32_t>> expected = ExpectedFrames(4, 3);
    ASSERT_EQ(expected.size(), names.size());
    const TTempDir expectedDir;
    TBitmap frame;
    // Must match the size of the garden's frame, because the copy below writes all the expected
    // pixels in one run from the first row on.
    frame.SetSize(640, 479);
    for (size_t i = 0; i < names.size(); ++i) {
        std::copy(expected[i].begin(), expected[i].end(), frame.ScanLine(0));
        WritePng(expectedDir / names[i], frame);
        // Both files come from equal pixels, so their bytes must agree. Comparing inside
        // EXPECT_TRUE keeps a failure from printing whole binary files.
        EXPECT_TRUE(ReadWholeFile(dir / "frames" + "/" + names[i]) ==
                    ReadWholeFile(expectedDir / names[i]))
            << names[i];
    }
    EXPECT_EQ(expectedDir.Names(), names);
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "frames")) {
        written.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no particular order.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, names);

    // Writing frames must leave the simulation alone: the state has to equal that of a garden that
    // simply ran 14 ticks.
    TGarden reference = StartedWithScenery();
    RunCommands(reference, ParseScenario("tick 14"));
    EXPECT_TRUE(FormatState(garden.World()) == FormatState(reference.World()));
}

// A film that cannot be written ends the run with one line and status 1, and leaves no file
// behind, not even a temporary one.
TEST(FilmCommands, FileProblemsEndTheRunWithOneLine) {
    TTempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program runs.
    std::ofstream(dir / "plain.txt") << "not a directory";
    struct TCase {
        std::string Command;
        std::string Message; ///< the expected start of standard error
    };
    // The targets fail at different moments. A missing folder already fails on opening, while
    // /dev/full can be opened and refuses the data only when it is written. The error under /sys
    // depends on the system, so its text is asked for at run time.
    const std::vector<TCase> cases = {
        {"film " + dir / "no/f.gif" + " every 1 frames 2",
         "wuselgarten-headless: cannot write the GIF file \"" + dir / "no/f.gif" +
             "\": No such file or directory\n"},
        {"film " + dir / "folder" + " every 1 frames 2",
         "wuselgarten-headless: cannot write the GIF file \"" + dir / "folder" +
             "\": Is a directory\n"},
        {"film /dev/full every 1 frames 2",
         "wuselgarten-headless: cannot write the GIF file \"/dev/full\": No space left on "
         "device\n"},
        {"film /sys/f.gif every 1 frames 2",
         "wuselgarten-headless: cannot write the GIF file \"/sys/f.gif\": " +
             SysfsRefusal("/sys/f.gif") + "\n"},
        {"frames " + dir / "no" + " every 1 frames 2",
         "wuselgarten-headless: cannot write the PNG file \"" + dir / "no/000000.png" +
             "\": No such file or directory\n"},
        {"frames " + dir / "plain.txt" + " every 1 frames 2",
         "wuselgarten-headless: cannot write the PNG file \"" + dir / "plain.txt/000000.png" +
             "\": Not a directory\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Command);
        // The dump after the failing command is a probe: if the run went on, after.txt would
        // appear in the folder and the list of names below would differ.
        const TProgramRun run = RunHeadless(c.Command + "\ndump " + dir / "after.txt\n");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Stderr.substr(0, c.Message.size()), c.Message);
        // Exactly one newline means one line of error, with nothing printed after it.
        EXPECT_EQ(std::count(run.Stderr.begin(), run.Stderr.end(), '\n'), 1) << run.Stderr;
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder", "plain.txt"}));
        // Looks inside the folder as well, since the list of names above would not show a file
        // left in there.
        EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
    }
}

} // namespace

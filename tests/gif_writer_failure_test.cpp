// How a film fails, through this build's GIF stream and through the plain encoder: a failure
// names the path, abandons the film and leaves an old file of that name as it was.

#include "platform/gif_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gif_encoder.h"
#include "support/file_text.h"
#include "support/film_frames.h"
#include "support/refusal.h"
#include "support/temp_dir.h"

#ifndef __EMSCRIPTEN__ // node has no file size limit and no death tests
#include <sys/resource.h>

#include <csignal>
#endif

namespace {

// Pairs a way to open the GIF stream with the word that stands for it in test names. The suites
// below take their opener from such a case, so both encoders must give the same messages and leave
// the same files behind.
struct TStreamCase {
    const char* Name;
    TGifStreamOpener Open;
};

// GoogleTest finds this overload through the namespace of the argument and prints the name instead
// of the raw bytes of the struct.
void PrintTo(const TStreamCase& stream, std::ostream* out) {
    *out << stream.Name;
}

const std::vector<TStreamCase> Streams = {{"ThisBuildsStream", OpenGifStream},
                                          {"PlainEncoder", OpenGifEncoder}};

std::string FailureOf(const std::function<void()>& write) {
    return RefusalOf<std::runtime_error>(write);
}

// Builds the whole message, since the tests compare for equality: a failure that loses the path or
// words its reason differently is caught.
std::string GifFailure(const std::string& path, const std::string& reason) {
    return "cannot write the GIF file \"" + path + "\": " + reason;
}

// A film of one frame of noise in the small palette, large enough to pass any buffer.
void WriteNoise(const std::string& path, int32_t side, TGifStreamOpener open) {
    // The fixed seed makes two calls with the same side draw the same noise;
    // AFinishedFilmReplacesTheOldFile compares two films byte for byte on the strength of it.
    std::minstd_rand generator(1);
    const TBitmap frame = FrameOf(side, side, [&](int32_t, int32_t) {
        return SmallPalette().Colours()[generator() % SmallPalette().Colours().size()];
    });
    // An error may come from the constructor, from AddFrame or, when the bytes are held back in a
    // buffer, not before Finish, so callers wrap this whole function.
    TGifWriter writer(path, side, side, 10, SmallPalette(), open);
    writer.AddFrame(frame);
    writer.Finish();
}

// Error is an errno value; the test turns it into text with strerror, so the expected wording
// follows the C library of the platform.
struct TFailureCase {
    const char* Name;
    std::string Path; // "DIR" stands for the test's directory
    int32_t Side;
    int Error;
};

void PrintTo(const TFailureCase& test, std::ostream* out) {
    *out << test.Name;
}

class GifWriterFailure : public ::testing::TestWithParam<std::tuple<TFailureCase, TStreamCase>> {};

TEST_P(GifWriterFailure, NamesThePathAndLeavesNothing) {
    const TFailureCase& test = std::get<0>(GetParam());
    const TGifStreamOpener open = std::get<1>(GetParam()).Open;
    const TTempDir dir;
    // A directory under the film's own name provokes EISDIR, and the plain file below, used as if
    // it were a directory, provokes ENOTDIR.
    std::filesystem::create_directory(dir / "film.gif");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // writer runs.
    std::ofstream(dir / "notes.txt") << "a file";
    // The device exists on Linux but not on every system, and without it the case would report
    // another error.
    if (test.Path == "/dev/full" && !std::filesystem::exists(test.Path)) {
        GTEST_SKIP() << "no /dev/full";
    }
    std::string path = test.Path;
    if (path.starts_with("DIR")) {
        // Joining as text keeps a trailing slash: "DIR/missing/" becomes the directory's path
        // followed by "/missing/".
        path = dir.Path().string() + path.substr(3);
    }
    EXPECT_EQ(FailureOf([&] { WriteNoise(path, test.Side, open); }),
              GifFailure(path, std::strerror(test.Error)));
    // The listing must match the set-up exactly, so a temporary file left beside the target fails
    // the test too.
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"film.gif", "notes.txt"}));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "film.gif"));
}

// Six paths times two streams give twelve tests. The full device is tried with 8 x 8 = 64 and 400
// x 400 = 160000 pixels, so the error is met both in a film that may fit a buffer and in one that
// cannot.
INSTANTIATE_TEST_SUITE_P(
    Paths, GifWriterFailure,
    ::testing::Combine(
        ::testing::Values(TFailureCase{"MissingDirectory", "DIR/missing/film.gif", 8, ENOENT},
                          TFailureCase{"UnderAFile", "DIR/notes.txt/film.gif", 8, ENOTDIR},
                          TFailureCase{"ADirectory", "DIR/film.gif", 8, EISDIR},
                          TFailureCase{"DirectoryName", "DIR/missing/", 8, EISDIR},
                          TFailureCase{"FullDeviceSmallFilm", "/dev/full", 8, ENOSPC},
                          TFailureCase{"FullDeviceLargeFilm", "/dev/full", 400, ENOSPC}),
        ::testing::ValuesIn(Streams)),
    [](const auto& each) {
        // Joins both names, as in MissingDirectoryPlainEncoder; GoogleTest wants them unique and
        // without blanks or punctuation.
        return std::string(std::get<0>(each.param).Name) + std::get<1>(each.param).Name;
    });

class GifWriterStream : public ::testing::TestWithParam<TStreamCase> {};

// Abandons a film in three ways: by a refused frame, by dropping the writer unfinished and by
// finishing without a frame. Each block ends the life of its writer, so its clean-up is over
// before the next one opens the same path.
TEST_P(GifWriterStream, AnAbandonedFilmLeavesTheOldFileAsItWas) {
    const TGifStreamOpener open = GetParam().Open;
    const TTempDir dir;
    const std::string path = dir / "film.gif";
    std::ofstream(path) << "the old film";
    const TBitmap frame = FrameOf(8, 8, [](int32_t, int32_t) { return 0xFF0000u; });
    const TBitmap wrongSize = FrameOf(8, 9, [](int32_t, int32_t) { return 0xFF0000u; });
    {
        TGifWriter writer(path, 8, 8, 10, SmallPalette(), open);
        writer.AddFrame(frame);
        EXPECT_EQ(dir.Names().size(), 2u) << "the film is written beside the old one";
        EXPECT_EQ(FailureOf([&] { writer.AddFrame(wrongSize); }),
                  GifFailure(path, "a frame of 8 x 9 does not fit a film of 8 x 8"));
        // The partial file goes as soon as the frame is refused, while the writer still exists,
        // and not first in its destructor.
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"film.gif"});
        // Even a frame that fits is refused from now on, since the file it would go to is gone.
        EXPECT_EQ(FailureOf([&] { writer.AddFrame(frame); }),
                  GifFailure(path, "the film was abandoned after an error"));
        EXPECT_EQ(FailureOf([&] { writer.Finish(); }),
                  GifFailure(path, "the film was abandoned after an error"));
    }
    {
        TGifWriter writer(path, 8, 8, 10, SmallPalette(), open);
        writer.AddFrame(frame); // and never finished
    }
    {
        TGifWriter writer(path, 8, 8, 10, SmallPalette(), open);
        EXPECT_EQ(FailureOf([&] { writer.Finish(); }), GifFailure(path, "the film has no frames"));
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"film.gif"});
    EXPECT_EQ(ReadWholeFile(path), "the old film");
}

TEST_P(GifWriterStream, AFinishedFilmReplacesTheOldFile) {
    const TGifStreamOpener open = GetParam().Open;
    const TTempDir dir;
    const std::string path = dir / "film.gif";
    std::ofstream(path) << "the old film";
    WriteNoise(path, 8, open);
    // The second film has no predecessor, so equal bytes show that nothing of the old file got
    // into its replacement.
    WriteNoise(dir / "alike.gif", 8, open);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"alike.gif", "film.gif"}));
    const std::string written = ReadWholeFile(path);
    EXPECT_EQ(written, ReadWholeFile(dir / "alike.gif"));
    EXPECT_TRUE(written.starts_with("GIF89a") && written.ends_with(";")) << "a whole GIF";

    TGifWriter writer(path, 8, 8, 10, SmallPalette(), open);
    writer.AddFrame(FrameOf(8, 8, [](int32_t, int32_t) { return 0u; }));
    writer.Finish();
    const std::string black = ReadWholeFile(path);
    EXPECT_NE(black, written);
    // A second Finish is an error, yet it must not be treated like an abandoned film, whose file
    // is removed.
    EXPECT_EQ(FailureOf([&] { writer.Finish(); }),
              GifFailure(path, "the film is already finished"));
    EXPECT_EQ(ReadWholeFile(path), black) << "the finished film stays";
}

TEST_P(GifWriterStream, RefusesSizesAndDelaysAGifCannotHold) {
    struct TCase {
        int32_t Width, Height, Delay;
        std::string Reason;
    };
    // GIF keeps sizes and delays in unsigned 16-bit fields, hence the limit of 65535. The cases
    // lie just outside the bounds; a delay of 0 is allowed, a side of 0 is not.
    const std::vector<TCase> cases = {
        {0, 5, 10, "a frame of 0 x 5 is not 1 to 65535 pixels on each side"},
        {5, -1, 10, "a frame of 5 x -1 is not 1 to 65535 pixels on each side"},
        {65536, 5, 10, "a frame of 65536 x 5 is not 1 to 65535 pixels on each side"},
        {5, 5, -1, "the delay -1 is not 0 to 65535 hundredths of a second"},
        {5, 5, 65536, "the delay 65536 is not 0 to 65535 hundredths of a second"},
    };
    const TTempDir dir;
    const std::string path = dir / "film.gif";
    for (const TCase& test : cases) {
        // The constructor alone must refuse, before it creates a file; the directory is checked to
        // be empty after the loop.
        EXPECT_EQ(FailureOf([&] {
                      TGifWriter writer(path, test.Width, test.Height, test.Delay, SmallPalette(),
                                        GetParam().Open);
                  }),
                  GifFailure(path, test.Reason));
    }
    EXPECT_TRUE(dir.Names().empty());
}

#ifndef __EMSCRIPTEN__
// Writes a film under a file size limit of 4 KiB, so that a write fails part-way, as on a full
// disk; the exit status is 0 when the failure names the path and the old file is untouched.
[[noreturn]] void WriteUnderASizeLimit(const TTempDir& dir, const std::string& path,
                                       TGifStreamOpener open) {
    // By default this signal ends the process. Ignored, it lets the write fail with EFBIG, which
    // the writer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The noise has five colours, about 2.3 bits a pixel, so 300 x 300 pixels need some 26 KB, far
    // beyond the 4096 bytes allowed.
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool named =
        FailureOf([&] { WriteNoise(path, 300, open); }) == GifFailure(path, std::strerror(EFBIG));
    const bool clean = dir.Names() == std::vector<std::string>{"film.gif"} &&
                       ReadWholeFile(path) == "the old film";
    // Leaves without running destructors, so the child does not delete the directory that the
    // parent's TTempDir still owns.
    std::_Exit(named && clean ? 0 : 1);
}

using GifWriterStreamDeathTest = GifWriterStream;

// The size limit cannot be raised again by an ordinary process, so it is set in the child that
// EXPECT_EXIT starts. GoogleTest runs suites whose names end in DeathTest before the others.
TEST_P(GifWriterStreamDeathTest, AFailedWriteRemovesTheHalfWrittenFile) {
    const TTempDir dir;
    const std::string path = dir / "film.gif";
    std::ofstream(path) << "the old film";
    EXPECT_EXIT(WriteUnderASizeLimit(dir, path, GetParam().Open), ::testing::ExitedWithCode(0), "");
}

// The alias shares the fixture but counts as a suite of its own, which needs its own
// instantiation.
INSTANTIATE_TEST_SUITE_P(Streams, GifWriterStreamDeathTest, ::testing::ValuesIn(Streams),
                         [](const auto& each) { return std::string(each.param.Name); });
#endif

INSTANTIATE_TEST_SUITE_P(Streams, GifWriterStream, ::testing::ValuesIn(Streams),
                         [](const auto& each) { return std::string(each.param.Name); });

} // namespace

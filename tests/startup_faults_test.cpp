/*
 * Starts gardens with broken pictures, pictures around the smallest allowed size and a missing
 * font, and checks the error each start reports. The picture tests feed bytes through one helper,
 * which turns a start into its error text, empty on success, so a table row needs only bytes and a
 * text. The last two tests use gardens directly, to show that a start works again once the font is
 * back and that a garden without a world ignores its handlers.
 */
#include <cstdint>
#include <functional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/garden.h"
#include "platform/font.h"
#include "platform/resources.h"
#include "support/flat_jpeg.h"
#include "support/raster_family_guard.h"

namespace {

/// The stored background picture, cut to its first Length bytes.
std::vector<uint8_t> StoredPictureCut(size_t length) {
    const std::span<const uint8_t> stored = FindResource("JPEG", "t17");
    // The length must not exceed the stored size, or the end iterator would lie past the resource.
    // The bytes are copied, so the caller owns the result.
    return {stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(length)};
}

size_t StoredPictureSize() {
    return FindResource("JPEG", "t17").size();
}

/// What the first show with this picture throws as std::runtime_error, or "" when it starts.
/// The garden is destroyed afterwards whatever happened.
std::string StartUpError(std::span<const uint8_t> jpeg) {
    // Declared outside the try block so that the handler can still ask it whether it started. An
    // exception of another type passes through and fails the calling test.
    TGarden garden;
    try {
        garden.Start(TWorldStart{.Background = jpeg});
    } catch (const std::runtime_error& error) {
        EXPECT_FALSE(garden.Started()) << "a garden whose start failed keeps no world";
        return error.what();
    }
    return "";
}

class StartupFaultsTest : public ::testing::Test {};

struct TPictureCase {
    std::string Name;
    std::function<std::vector<uint8_t>()> Make;
    std::string Expected; ///< a part of the message
};

TEST_F(StartupFaultsTest, ABrokenPictureThrowsAClearMessage) {
    const std::vector<TPictureCase> cases = {
        {"no bytes", [] { return std::vector<uint8_t>{}; }, "background picture: Empty input file"},
        {"only the start marker",
         [] {
             return std::vector<uint8_t>{0xFF, 0xD8};
         },
         "background picture: Premature end of JPEG file"},
        {"not a JPEG",
         [] { return std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}; },
         "background picture: Not a JPEG file"},
        {"random bytes",
         [] {
             // The standard fixes the output of this generator, so seed 7 yields the same 4096
             // bytes on every run and the expected message cannot change by chance.
             std::mt19937 generator(7);
             std::vector<uint8_t> bytes(4096);
             for (uint8_t& byte : bytes) {
                 byte = static_cast<uint8_t>(generator());
             }
             return bytes;
         },
         "background picture: Not a JPEG file"},
        {"cut inside the header", [] { return StoredPictureCut(100); },
         "background picture: Premature end of JPEG file"},
        {"cut in the middle", [] { return StoredPictureCut(StoredPictureSize() / 2); },
         "background picture: Premature end of JPEG file"},
        {"end marker missing", [] { return StoredPictureCut(StoredPictureSize() - 2); },
         "background picture: Premature end of JPEG file"},
    };
    for (const TPictureCase& test : cases) {
        SCOPED_TRACE(test.Name);
        // The vector from Make is a temporary that lives until this statement ends, so the span
        // handed to the helper stays valid during the whole start.
        const std::string message = StartUpError(test.Make());
        // A start that succeeds gives an empty message, in which no expected text is found, so it
        // fails here too.
        EXPECT_NE(message.find(test.Expected), std::string::npos)
            << "message: \"" << message << "\"";
    }
}

TEST_F(StartupFaultsTest, APictureBelowOneHundredPixelsASideThrowsWithItsSize) {
    struct TSizeCase {
        int Width;
        int Height;
        std::string Expected; ///< the whole message; "" for a start
    };
    const auto tooSmall = [](const std::string& size) {
        return "background picture: " + size +
               " pixels is too small, the field needs at least 100 x 100";
    };
    // Below 100 pixels a side the ants could not turn inside the margins of the field: 46 x 56
    // would pass the start word and then turn forever at speed 10. At 100 the colony starts.
    const TSizeCase cases[] = {
        {40, 479, tooSmall("40 x 479")},
        {640, 40, tooSmall("640 x 40")},
        {1, 1, tooSmall("1 x 1")},
        {46, 56, tooSmall("46 x 56")},
        {99, 479, tooSmall("99 x 479")},
        {640, 99, tooSmall("640 x 99")},
        {100, 479, ""},
        {640, 100, ""},
        {100, 100, ""},
    };
    // The rows straddle the limit one side at a time: 99 x 479 is refused and 100 x 479 starts,
    // 640 x 99 is refused and 640 x 100 starts.
    for (const TSizeCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.Width) + " x " + std::to_string(test.Height));
        EXPECT_EQ(StartUpError(EncodeFlatJpeg(test.Width, test.Height, {128, 128, 128})),
                  test.Expected);
    }
}

TEST_F(StartupFaultsTest, AMissingFontNamesItsPackage) {
    {
        // The inner block ends the guard before the second garden starts, which must find its font
        // again.
        const TRasterFamilyGuard guard("NoSuchFamily");
        TGarden garden;
        try {
            garden.Start();
            ADD_FAILURE() << "the first show started without its font";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("font \"system\""), std::string::npos) << message;
            EXPECT_NE(message.find("NoSuchFamily"), std::string::npos) << message;
            EXPECT_NE(message.find("fonts-terminus-otb"), std::string::npos) << message;
        }
        EXPECT_FALSE(garden.Started());
    }
    TGarden garden;
    EXPECT_NO_THROW(garden.Start());
    EXPECT_EQ(garden.World().Colony().Ants.size(), 2000u);
}

// A garden whose start failed has no world, and every handler then does nothing: a tick, a press
// of every tool, the button.
TEST_F(StartupFaultsTest, AGardenWhoseStartFailedIsSafeToUseAndDestroy) {
    TGarden garden;
    EXPECT_THROW(garden.Start(TWorldStart{.Background = StoredPictureCut(100)}),
                 std::runtime_error);
    // The calls below are meant for a garden without a world, so a garden that did start ends the
    // test here.
    ASSERT_FALSE(garden.Started());
    garden.Tick();
    for (const TTool tool :
         {TTool::Obstacle, TTool::Food, TTool::Nest, TTool::Scare, TTool::Remove}) {
        garden.Press(300, 200, tool);
    }
    // These texts differ from the values of a fresh garden, 2000 ants, 0.2 and 1, so an answer
    // made of the defaults would not pass.
    const TPanelTexts typed{"3000", "0.5", "2"};
    EXPECT_EQ(garden.ApplySettings(typed), typed) << "nothing applied the texts";
    EXPECT_FALSE(garden.Started());
}

} // namespace

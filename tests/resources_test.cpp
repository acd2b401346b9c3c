/*
 * Tests the lookup of embedded resources by type and name, and of bitmaps by number. Matches
 * ignore case and lead to the same stored bytes, and a missing entry throws an error that names
 * it.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The eight bytes that every PNG file starts with.
constexpr std::array<uint8_t, 8> PngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

TEST(FindResource, MatchesTypeAndNameWithoutCase) {
    struct TCase {
        const char* Type;
        const char* Name;
    };
    const auto reference = FindResource("JPEG", "t17");
    // Stops the test here if the data is too short for the index reads below.
    ASSERT_GT(reference.size(), 4u);
    EXPECT_EQ(reference[0], 0xFF); // JPEG start-of-image marker
    EXPECT_EQ(reference[1], 0xD8);
    for (const TCase& test : {TCase{"jpeg", "t17"}, TCase{"JPEG", "T17"}, TCase{"Jpeg", "T17"}}) {
        const auto found = FindResource(test.Type, test.Name);
        // Equal pointers show that every spelling finds the same stored entry, not just equal
        // content.
        EXPECT_EQ(found.data(), reference.data()) << test.Type << " " << test.Name;
        EXPECT_EQ(found.size(), reference.size());
    }
    // A bitmap's number is its name written in decimal.
    EXPECT_EQ(FindResource("bitmap", "11").data(), FindBitmapResource(11).data());
}

TEST(FindResource, BitmapsAreNumbered11To17) {
    for (int32_t id = 11; id <= 17; ++id) {
        const auto bitmap = FindBitmapResource(id);
        // Must be fatal, because first() requires at least that many bytes.
        ASSERT_GT(bitmap.size(), PngSignature.size()) << id;
        EXPECT_TRUE(std::ranges::equal(bitmap.first(PngSignature.size()), PngSignature)) << id;
    }
}

TEST(FindResource, MissingEntriesNameWhatIsMissing) {
    struct TCase {
        std::string Type;
        std::string Name;
    };
    // Near misses: 10 and 18 lie just outside the numbers, t1 is a beginning of t17 and t170
    // continues it, so a match on part of a name would show. Others pair an existing name with the
    // wrong type.
    const std::vector<TCase> cases = {{"BITMAP", "10"}, {"BITMAP", "18"}, {"JPEG", "t1"},
                                      {"JPEG", "t170"}, {"PNG", "t17"},   {"BITMAP", "t17"},
                                      {"", ""}};
    for (const TCase& test : cases) {
        try {
            FindResource(test.Type, test.Name);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << test.Type << " " << test.Name << " must be missing";
        } catch (const std::runtime_error& error) {
            const std::string message = error.what();
            // The message must hold type and quoted name as they were passed, for example JPEG
            // "t1".
            EXPECT_NE(message.find(test.Type + " \"" + test.Name + "\""), std::string::npos)
                << message;
        }
    }
    // -11 shows that the sign is not lost on the way to the name.
    for (const int32_t id : {10, 18, 0, -11}) {
        EXPECT_THROW(FindBitmapResource(id), std::runtime_error) << id;
    }
}

} // namespace

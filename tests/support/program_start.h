#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "colony/world.h"
#include "world/sprites.h"

/// A test that starts as the program does: the sprites loaded once for the suite and shared, as
/// the program shares them between its worlds.
class ProgramStartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sprites_ = TSpriteSet::Load(); }
    static void TearDownTestSuite() { sprites_.reset(); }

    /// The suite's sprites.
    static const std::shared_ptr<const TSpriteSet>& Sprites() { return sprites_; }
    /// A world started as the program starts it: 2000 ants on the start word.
    static std::unique_ptr<TWorld> Started(uint32_t seed = 0) {
        return StartWorld(TWorldStart{.Sprites = sprites_, .Seed = seed});
    }

private:
    static inline std::shared_ptr<const TSpriteSet> sprites_;
};

#pragma once

#include <gtest/gtest.h>

#include "colony/settings.h"
#include "platform/random.h"
#include "world/sprites.h"

/// A test that starts as the program does: the sprites loaded once for the suite, the settings
/// at their defaults and the generator at seed 0 before every test.
class ProgramStartTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadObstacleSprites(); }
    static void TearDownTestSuite() { ReleaseObstacleSprites(); }

    void SetUp() override {
        SetSettingsDefaults();
        SetRandSeed(0);
    }
};

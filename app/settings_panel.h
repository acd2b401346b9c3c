#pragma once

#include <cstdint>
#include <string>

class TWorld;

/// The most ants a colony has: the panel clamps the ant count to it, and a saved state holds no
/// more.
constexpr int64_t MaxAntCount = 5000;

/// The "Anwenden" button: the ant count from Edit1 (clamped to 50..5000 and written back),
/// Randomness from Edit3 and Speed from Edit4 (0 or less gives 1, above 10 gives 10), each step
/// on its own so that a failure in one leaves the others to run.
void B1C(TWorld& world, std::string& edit1, const std::string& edit3, const std::string& edit4);

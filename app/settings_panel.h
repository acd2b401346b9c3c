#pragma once

#include <cstdint>

#include "app/panel_texts.h"

class TWorld;

/// The most ants a colony has: the panel clamps the ant count to it, and a saved state holds no
/// more.
constexpr int64_t MaxAntCount = 5000;

/// The "Anwenden" button with the texts typed: the ant count (clamped to 50..5000), the
/// randomness and the speed (0 or less gives 1, above 10 gives 10), each on its own so that a
/// failure in one leaves the others to run. The texts in force afterwards: the ant count as
/// clamped, the other two as typed.
TPanelTexts ApplyPanelTexts(TWorld& world, const TPanelTexts& typed);

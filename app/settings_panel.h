#pragma once

#include <string>

#include "colony/population.h"

/// The "Anwenden" button: the ant count from Edit1 (clamped to 50..5000 and written back),
/// Randomness from Edit3 and Speed from Edit4 (0 or less gives 1, above 10 gives 10), each step
/// on its own so that a failure in one leaves the others to run.
void B1C(TColony& colony, TMap& map, TSceneryStore& scenery, const TDrawing& startMask,
         std::string& edit1, const std::string& edit3, const std::string& edit4);

#pragma once

#include <cstdint>
#include <memory>

#include "runner/runner.h"

/// The garden as the program starts it (seed 0, default settings, the sprites loaded), grown or
/// shrunk to Ants ants with the "Anwenden" button, then ticked Ticks times.
std::unique_ptr<THeadlessGarden> StartGarden(int32_t ants, int64_t ticks);

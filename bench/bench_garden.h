#pragma once

#include <cstdint>
#include <memory>

#include "app/garden.h"

/// The garden as the program starts it (seed 0, default settings), grown or shrunk to Ants ants
/// with the "Anwenden" button, then ticked Ticks times.
std::unique_ptr<TGarden> StartGarden(int32_t ants, int64_t ticks);

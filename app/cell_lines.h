#pragma once

#include <cstdint>
#include <string>

#include "world/Map.h"

// The text of the map's cells, which the state dump and the saved state write alike.

/// The number's decimal digits, with a "-" before a negative one, whatever the locale.
void AppendWholeNumber(std::string& out, int64_t value);

/// "cells N", then a line "cell ROW COLUMN" for each of the N cells that hold anything, in grid
/// order, listing its entries in list order: " a<ID>" for an ant, " s<ID>" for scenery.
void AppendCellLines(std::string& out, const TMap& map);

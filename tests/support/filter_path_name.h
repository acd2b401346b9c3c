#pragma once

#include <ostream>

#include "colony/neighbour_filter.h"

/// GoogleTest shows a filter path by its name (FilterPathName), in messages and in the names of
/// the tests that run on every path.
inline void PrintTo(TFilterPath path, std::ostream* out) {
    *out << FilterPathName(path);
}

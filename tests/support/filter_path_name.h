#pragma once

#include <ostream>

#include "colony/neighbour_filter.h"

// The filter paths by name, for the tests that run on every path.

/// The path's name as the tests show it.
inline const char* FilterPathName(TFilterPath path) {
    switch (path) {
    case TFilterPath::Scalar:
        return "Scalar";
    case TFilterPath::Sse2:
        return "Sse2";
    case TFilterPath::Avx2:
        return "Avx2";
    }
    return "Unknown";
}

/// GoogleTest shows a path by its name, in messages and in the names of the tests.
inline void PrintTo(TFilterPath path, std::ostream* out) {
    *out << FilterPathName(path);
}

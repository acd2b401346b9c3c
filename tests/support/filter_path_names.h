#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "colony/neighbour_filter.h"

/// GoogleTest prints a filter path by its name.
inline void PrintTo(TFilterPath path, std::ostream* out) {
    *out << FilterPathName(path);
}

/// Names the tests of each filter path after it: .../Scalar, .../Avx2.
inline std::string FilterPathTestName(const ::testing::TestParamInfo<TFilterPath>& info) {
    return std::string(FilterPathName(info.param));
}

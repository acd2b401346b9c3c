#pragma once

#include <limits>

// Every reaction of an ant starts with v, the target less the own position, and d, the square
// root of the double sum of the squares of v as a 32-bit float, and does nothing unless d is
// below a limit. Most neighbours are far away, so the sum of squares is tested first and the
// square root is taken only near the limit.

/// The double sum that VectorLength takes the square root of, in its order.
inline double SquaredLength(double x, double y, double z) {
    return x * x + y * y + z * z;
}

/// The smallest limit that the prefilter decides; below it (and for a NaN) it decides nothing.
constexpr double SmallestPrefilterLimit = 0x1p-100;
/// How much above the square of the limit a sum of squares must lie to be surely not below it,
/// and how much below it to be surely below.
constexpr double PrefilterMargin = 1.0 + 0x1p-10;
constexpr double PrefilterInsideMargin = 1.0 - 0x1p-10;

/// The bound of SurelyNotBelow for a limit: a sum of squares at or above it is surely not below
/// the limit. NaN for a limit the prefilter does not decide, so that no comparison holds.
inline double PrefilterBound(double limit) {
    return limit >= SmallestPrefilterLimit ? limit * limit * PrefilterMargin
                                           : std::numeric_limits<double>::quiet_NaN();
}

/// The bound of SurelyBelow for a limit: a sum of squares below it is surely below the limit.
/// NaN for a limit the prefilter does not decide, so that no comparison holds.
inline double PrefilterInsideBound(double limit) {
    return limit >= SmallestPrefilterLimit ? limit * limit * PrefilterInsideMargin
                                           : std::numeric_limits<double>::quiet_NaN();
}

/// Whether d, the 32-bit float of the square root of Squares, is surely not below Limit, so that
/// a test d < Limit fails.
///
/// Why it never says "surely" wrongly: let L = Limit with 2^-100 <= L (smaller, negative or NaN
/// limits are never decided here). The product q = L * L * (1 + 2^-10) is formed with two double
/// roundings of relative error at most 2^-53 each, so q > L^2 * (1 + 2^-11). If Squares >= q,
/// the exact root is above L * (1 + 2^-13); the double root loses at most another 2^-53 and the
/// rounding to a 32-bit float at most 2^-24 (L >= 2^-100 keeps d far above the subnormal
/// floats), so d > L * (1 + 2^-14) > L. An infinite L gives q = inf, and Squares >= q only for
/// Squares = inf, where d = inf and d < L fails too. Everything undecided takes the exact test.
inline bool SurelyNotBelow(double squares, double limit) {
    return squares >= PrefilterBound(limit);
}

/// Whether d, the 32-bit float of the square root of Squares, is surely below Limit, so that a
/// test d < Limit holds and d >= Limit fails.
///
/// Why it never says "surely" wrongly: let L = Limit with 2^-100 <= L. The product
/// q = L * L * (1 - 2^-10) is formed with two double roundings, so q < L^2 * (1 - 2^-11). If
/// Squares < q, the exact root is below L * (1 - 2^-12); the double root adds at most 2^-53 and
/// the rounding to a 32-bit float at most 2^-24 (or 2^-150 where d is subnormal, far less than
/// L * 2^-12), so d < L. An infinite L gives q = inf, and every finite Squares gives a finite d.
inline bool SurelyBelow(double squares, double limit) {
    return squares < PrefilterInsideBound(limit);
}

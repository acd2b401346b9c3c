#pragma once

#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Rounding doubles to 32-bit integers. Where the processor has SSE2 its conversions do the work;
// the portable forms do the same in plain arithmetic. They are compiled in every build, where
// they serve builds without SSE2 and are the reference the SSE2 forms are tested against.

/// The saturated result for a value that rounds outside the 32-bit range; NaN gives 0.
inline int32_t SaturatedInt32(double value) {
    if (value != value) {
        return 0;
    }
    return value < 0.0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
}

/// A point with integer coordinates.
struct TIntPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

/// RoundHalfEven without processor intrinsics.
inline int32_t RoundHalfEvenPortable(double value) {
    if (!(value > -2147483648.5 && value < 2147483647.5)) {
        return SaturatedInt32(value);
    }
    // Adding and taking away 1.5 * 2^52 leaves the nearest integer with halves to even.
    constexpr double shifter = 6755399441055744.0;
    return static_cast<int32_t>((value + shifter) - shifter);
}

/// RoundHalfEvenPortable of both coordinates.
inline TIntPoint RoundHalfEvenPortable(double x, double y) {
    return TIntPoint{RoundHalfEvenPortable(x), RoundHalfEvenPortable(y)};
}

/// Rounds to the nearest integer, halves to the even neighbour. Values outside the 32-bit
/// range saturate; NaN gives 0.
inline int32_t RoundHalfEven(double value) {
#if defined(__SSE2__)
    // The processor's conversion rounds by its current mode, to nearest with halves to even,
    // which the program never changes. For NaN and values out of range it gives the 32-bit
    // minimum, so that result alone needs a second look.
    const int32_t rounded = _mm_cvtsd_si32(_mm_set_sd(value));
    if (rounded == std::numeric_limits<int32_t>::min()) [[unlikely]] {
        return SaturatedInt32(value);
    }
    return rounded;
#else
    return RoundHalfEvenPortable(value);
#endif
}

/// RoundHalfEven of both coordinates, in one conversion where the processor has one.
inline TIntPoint RoundHalfEven(double x, double y) {
#if defined(__SSE2__)
    const __m128i rounded = _mm_cvtpd_epi32(_mm_set_pd(y, x));
    const TIntPoint point{_mm_cvtsi128_si32(rounded),
                          _mm_cvtsi128_si32(_mm_shuffle_epi32(rounded, 1))};
    if (point.X == std::numeric_limits<int32_t>::min() ||
        point.Y == std::numeric_limits<int32_t>::min()) [[unlikely]] {
        return TIntPoint{RoundHalfEven(x), RoundHalfEven(y)};
    }
    return point;
#else
    return RoundHalfEvenPortable(x, y);
#endif
}

/// RoundHalfEven of both coordinates for values the caller knows to lie well inside the
/// 32-bit range: one conversion and no second look. NaN or a value outside the range gives the
/// 32-bit minimum, as the processor's conversion does.
inline TIntPoint RoundHalfEvenInRange(double x, double y) {
#if defined(__SSE2__) && defined(__x86_64__)
    // Both results leave the register in one 64-bit move, x in the low half.
    const int64_t both = _mm_cvtsi128_si64(_mm_cvtpd_epi32(_mm_set_pd(y, x)));
    return TIntPoint{static_cast<int32_t>(both), static_cast<int32_t>(both >> 32)};
#else
    const auto round = [](double value) {
        return value > -2147483648.5 && value < 2147483647.5 ? RoundHalfEvenPortable(value)
                                                             : std::numeric_limits<int32_t>::min();
    };
    return TIntPoint{round(x), round(y)};
#endif
}

/// Drops the fraction toward zero. Values outside the 32-bit range saturate; NaN gives 0.
inline int32_t Truncate(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        return SaturatedInt32(value);
    }
    return static_cast<int32_t>(value);
}

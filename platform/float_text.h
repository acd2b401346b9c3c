#pragma once

#include <string>
#include <string_view>

// Floating-point numbers to text and back the way std::to_chars and std::from_chars do it,
// whatever the locale, built on the C library's exact conversions so that every target (also
// one whose C++ library lacks the floating-point <charconv>) writes and reads the same texts.

/// The shortest text that reads back to the same float, in fixed or scientific notation,
/// whichever is shorter (fixed on a tie), as std::to_chars(float) writes it: "0.2", "-1e+20",
/// "inf", "nan".
std::string ShortestText(float value);

/// The value with Precision significant digits, as C's printf "%.Pg" writes it in the "C"
/// locale; Precision is 1 to 17.
std::string GeneralText(double value, int precision);

/// Reads a whole text as std::from_chars(float) does in its general format: an optional minus,
/// decimal digits with an optional point and an optional exponent, nothing else; no blanks, no
/// plus, no infinity or NaN. False for any other text and for a value that overflows or that is
/// not zero but rounds to zero.
bool ReadFloat(std::string_view text, float& value);

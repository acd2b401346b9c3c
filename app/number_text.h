#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/extended_real.h"

// The lenient reading of numbers typed into the settings fields. The decimal separator is the
// point, never the comma, whatever the user's locale. A malformed text is not rejected: its
// value is made from the digits read before the first character that does not fit.

/// A whole number: blanks, then "-" or "+" and decimal digits, or "$", "x", "X", "0x", "0X"
/// and hexadecimal digits. Saturates at the 64-bit range.
int64_t ReadWholeNumber(std::string_view text);

/// A real number: blanks, sign, digits, ".", digits, exponent; its value in extended precision.
/// Too large a value gives an infinity.
TExtendedReal ReadRealNumber(std::string_view text);

/// A 32-bit float as C's "%.9g" of its value, whatever the locale: the dump's numbers.
std::string FormatFloat(float value);

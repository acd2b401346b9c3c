#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The next code point of UTF-8 text from Pos on, which it moves past it; a byte that starts no
/// valid sequence stands for itself.
char32_t NextCodePoint(std::string_view text, size_t& pos);

/// The UTF-8 text of one code point.
std::string Utf8Of(char32_t code);

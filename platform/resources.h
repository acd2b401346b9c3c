#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The pictures that the build embeds into the program.

/// The resource of the given type and name, both matched without regard to case; throws
/// std::runtime_error when there is none.
std::span<const uint8_t> FindResource(std::string_view type, std::string_view name);

/// The bitmap resource with a numeric identifier, the PNG data of an obstacle picture; throws
/// std::runtime_error when there is none.
std::span<const uint8_t> FindBitmapResource(int32_t id);

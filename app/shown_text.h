#pragma once

#include <string>
#include <string_view>

/// A token or field as a message shows it: quoted, control bytes as '?', long ones cut short.
std::string Shown(std::string_view text);

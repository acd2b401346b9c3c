#pragma once

#include <optional>
#include <string_view>

/// What the field shows: the frame as the colony composes it, the ants coloured by what they know,
/// or the dimmed field with the colony's recent talk.
enum class TView { Nature, Knowledge, Conversations };

/// The view's name in the window's title: "Natur", "Wissen", "Gespräche".
std::string_view ViewTitle(TView view);
/// The view's name in a scenario: "natur", "wissen", "gespraeche".
std::string_view ViewName(TView view);
/// The view of a scenario name, or none.
std::optional<TView> ViewOfName(std::string_view name);
/// The view after this one, as F3 cycles them; the last is followed by the first.
TView NextView(TView view);

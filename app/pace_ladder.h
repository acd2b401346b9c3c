#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

/// The fixed paces of the window's loop in ticks per second, slowest first. Above the fastest of
/// them the ladder has one rung more: as fast as the machine allows.
std::span<const int32_t> FixedPaces();

// The rung of the ladder of paces the window's loop runs at, which starts at the top: as fast as
// the machine allows. A pace says only when ticks run, never what a tick does.
class TPaceLadder {
public:
    /// The ticks per second of the rung; none at the top.
    std::optional<int32_t> TicksPerSecond() const;
    /// One rung down; false at the bottom, where the rung stays.
    bool Slower();
    /// One rung up; false at the top, where the rung stays.
    bool Faster();

private:
    size_t rung_ = FixedPaces().size(); ///< an index into FixedPaces, its size for the top
};

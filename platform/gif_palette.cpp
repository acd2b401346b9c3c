/*
 * Prepares the candidate lists that TGifPalette::Nearest searches. AxisReach works out, per
 * channel, how near and how far each colour is from each cell's range; the constructor adds the
 * three channels for every cell, drops the entries that cannot win there and sorts the rest. All
 * runs lie end to end in candidates_, with cellStart_ marking where each begins.
 */
#include "platform/gif_palette.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Nearest has the 5 bits per channel built into its shifts and masks, so the two must change
// together.
constexpr int32_t CellBits = 5;
constexpr int32_t CellsPerSide = 1 << CellBits;
constexpr int32_t CellSide = 256 / CellsPerSide;

// The least and the greatest squared distance along one channel from each colour to each
// cell's range of that channel: [cell][colour].
struct TAxisReach {
    std::vector<std::vector<uint32_t>> Near;
    std::vector<std::vector<uint32_t>> Far;
};

TAxisReach AxisReach(const std::vector<uint32_t>& colours, int shift) {
    TAxisReach reach{std::vector<std::vector<uint32_t>>(CellsPerSide),
                     std::vector<std::vector<uint32_t>>(CellsPerSide)};
    for (int32_t cell = 0; cell < CellsPerSide; ++cell) {
        const int32_t low = cell * CellSide;
        const int32_t high = low + CellSide - 1;
        for (uint32_t colour : colours) {
            const int32_t value = TGifPalette::Channel(colour, shift);
            // For the cell 8 to 15, a value of 20 is 5 away at the nearest and 12 at the farthest,
            // stored as 25 and 144; a value inside the range has a nearest distance of 0.
            const int32_t near = value < low ? low - value : (value > high ? value - high : 0);
            const int32_t far = std::max(value - low, high - value);
            reach.Near[cell].push_back(static_cast<uint32_t>(near * near));
            reach.Far[cell].push_back(static_cast<uint32_t>(far * far));
        }
    }
    return reach;
}

} // namespace

TGifPalette::TGifPalette(std::vector<uint32_t> colours) : colours_(std::move(colours)) {
    if (colours_.empty() || colours_.size() > MaxColours) {
        throw std::invalid_argument("a GIF palette holds 1 to 255 colours, not " +
                                    std::to_string(colours_.size()));
    }
    // Masking comes before the duplicate check, so colours that differ only in the top byte count
    // as the same.
    for (uint32_t& colour : colours_) {
        colour &= 0x00FFFFFF;
    }
    // Sorting a copy leaves colours_ in the caller's order, which the indices refer to.
    std::vector<uint32_t> sorted = colours_;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        throw std::invalid_argument("a GIF palette holds each colour once");
    }

    const size_t count = colours_.size();
    const TAxisReach red = AxisReach(colours_, 16);
    const TAxisReach green = AxisReach(colours_, 8);
    const TAxisReach blue = AxisReach(colours_, 0);
    std::vector<uint32_t> near(count);
    std::vector<uint32_t> far(count);
    cellStart_.reserve(CellsPerSide * CellsPerSide * CellsPerSide + 1);
    // Red outermost and blue innermost gives the cell number r * 1024 + g * 32 + b that Nearest
    // computes.
    for (int32_t r = 0; r < CellsPerSide; ++r) {
        for (int32_t g = 0; g < CellsPerSide; ++g) {
            for (size_t i = 0; i < count; ++i) {
                near[i] = red.Near[r][i] + green.Near[g][i];
                far[i] = red.Far[r][i] + green.Far[g][i];
            }
            for (int32_t b = 0; b < CellsPerSide; ++b) {
                // An entry can be nearest to a colour of the cell only if it can come closer
                // than the entry whose farthest point of the cell is the least far.
                uint32_t bound = UINT32_MAX;
                for (size_t i = 0; i < count; ++i) {
                    bound = std::min(bound, far[i] + blue.Far[b][i]);
                }
                const size_t first = candidates_.size();
                cellStart_.push_back(static_cast<uint32_t>(first));
                for (size_t i = 0; i < count; ++i) {
                    const uint32_t distance = near[i] + blue.Near[b][i];
                    // Equality stays in, since a tie may go to a lower index. The entry that set
                    // the bound always passes, so no run is empty and Nearest can read its first
                    // candidate unchecked.
                    if (distance <= bound) {
                        candidates_.push_back({distance, static_cast<uint8_t>(i)});
                    }
                }
                // The order lets Nearest stop at the first entry that cannot come as close as the
                // best found.
                std::stable_sort(candidates_.begin() + static_cast<ptrdiff_t>(first),
                                 candidates_.end(), [](const TCandidate& x, const TCandidate& y) {
                                     return x.NearestDistance < y.NearestDistance;
                                 });
            }
        }
    }
    // A closing offset, so that the last cell also has an end at cell + 1.
    cellStart_.push_back(static_cast<uint32_t>(candidates_.size()));
}

/*
 * Counts where carrying ants stand, in coarse cells, and lets old counts fade in steps. The counts
 * form a ring of Epochs layers, each a whole grid stored row after row, and an epoch's layer is
 * its number modulo Epochs. AfterTick moves the ring on and then samples the ants; the heat
 * readers sum the layers with weights from Epochs for the current one down to 1 for the oldest.
 */
#include "app/trail_map.h"

#include <algorithm>
#include <cmath>

#include "colony/hormiguita.h"
#include "colony/world.h"

// Sizes are raised to at least 1, so there is always a cell. Division rounds up to give a partial
// cell at the edge its own column or row: with cells of 4, a width of 10 makes 3 columns. These
// divisions read the members, which must therefore be declared before columns_ and rows_.
TTrailMap::TTrailMap(int32_t fieldWidth, int32_t fieldHeight)
    : fieldWidth_(std::max(fieldWidth, 1)), fieldHeight_(std::max(fieldHeight, 1)),
      columns_((fieldWidth_ + CellSize - 1) / CellSize),
      rows_((fieldHeight_ + CellSize - 1) / CellSize),
      counts_(static_cast<size_t>(Epochs) * static_cast<size_t>(columns_) *
                  static_cast<size_t>(rows_),
              0) {}

void TTrailMap::AfterTick(const TWorld& world) {
    const uint64_t tick = world.TickCount();
    // The ring moves on even on ticks without a sample, and before any visit, which would
    // otherwise land in a past epoch's layer.
    AdvanceTo(tick);
    if (tick % SampleEvery != 0) {
        return;
    }
    for (const auto& ant : world.Colony().Ants) {
        if (ant->Carrying()) {
            Visit(ant->Position.X, ant->Position.Y);
        }
    }
}

void TTrailMap::AdvanceTo(uint64_t tick) {
    const uint64_t epoch = tick / EpochTicks;
    // The ticks have gone back to an earlier epoch, so the counts belong to another course of
    // events.
    if (epoch < epoch_) {
        Clear();
        epoch_ = epoch;
        return;
    }
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    // Each epoch entered takes the slot of the one that leaves the ring; a jump of a whole ring
    // or more empties every slot.
    const uint64_t entered = std::min<uint64_t>(epoch - epoch_, Epochs);
    for (uint64_t i = 1; i <= entered; ++i) {
        // If Epochs were 4, going from epoch 6 to 8 would empty slots 3 and 0.
        const size_t slot = static_cast<size_t>((epoch_ + i) % Epochs);
        std::fill_n(counts_.begin() + static_cast<std::ptrdiff_t>(slot * cells), cells, 0u);
    }
    epoch_ = epoch;
}

size_t TTrailMap::CellIndex(float x, float y) const {
    const auto cell = [](float at, int32_t count) {
        // Also a NaN ends up in the first cell.
        const float scaled = std::floor(at / static_cast<float>(CellSize));
        if (!(scaled >= 0.0f)) {
            return 0;
        }
        // The limit is tested on the float, because converting one beyond the integer's range is
        // undefined.
        return scaled >= static_cast<float>(count - 1) ? count - 1 : static_cast<int32_t>(scaled);
    };
    return static_cast<size_t>(cell(y, rows_)) * static_cast<size_t>(columns_) +
           static_cast<size_t>(cell(x, columns_));
}

void TTrailMap::Visit(float x, float y) {
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    const size_t slot = static_cast<size_t>(epoch_ % Epochs);
    uint32_t& count = counts_[slot * cells + CellIndex(x, y)];
    // The count stops at its maximum, as wrapping to 0 would turn the busiest cell cold.
    count += count < UINT32_MAX ? 1 : 0;
}

void TTrailMap::Clear() {
    std::fill(counts_.begin(), counts_.end(), 0u);
}

// The column and row are not checked and must lie inside the grid. If Epochs were 4, 5 visits in
// this epoch and 2 in the one before would give 5 * 4 + 2 * 3 = 26.
uint64_t TTrailMap::Heat(int32_t column, int32_t row) const {
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    const size_t cell =
        static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column);
    uint64_t heat = 0;
    for (int32_t age = 0; age < Epochs; ++age) {
        // Early in a run there are fewer past epochs than layers, and the subtraction below would
        // wrap.
        if (epoch_ < static_cast<uint64_t>(age)) {
            break;
        }
        const size_t slot = static_cast<size_t>((epoch_ - static_cast<uint64_t>(age)) % Epochs);
        heat += uint64_t{counts_[slot * cells + cell]} * static_cast<uint64_t>(Epochs - age);
    }
    return heat;
}

// Gives the same sums as Heat for the whole grid, indexed row * columns_ + column, but goes layer
// by layer so that each is read in memory order.
std::vector<uint64_t> TTrailMap::Heats() const {
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    std::vector<uint64_t> heats(cells, 0);
    for (int32_t age = 0; age < Epochs && static_cast<uint64_t>(age) <= epoch_; ++age) {
        const size_t slot = static_cast<size_t>((epoch_ - static_cast<uint64_t>(age)) % Epochs);
        const uint32_t* counts = counts_.data() + slot * cells;
        const auto weight = static_cast<uint64_t>(Epochs - age);
        for (size_t i = 0; i < cells; ++i) {
            // Widening before the multiplication keeps a large count from overflowing 32 bits.
            heats[i] += uint64_t{counts[i]} * weight;
        }
    }
    return heats;
}

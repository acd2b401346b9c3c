#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TWorld;

// Where the carrying ants (homeward with a crumb) have walked lately: a coarse grid over the
// field that counts, every few ticks, the cell under each carrying ant. The counts are kept in a
// ring of epochs of EpochTicks ticks; the heat of a cell weighs the newer epochs more, and an
// epoch that falls out of the ring is forgotten, so the routes of the last few thousand ticks
// show while older ones fade. Integer counts only: the same ticks give the same map.
class TTrailMap {
public:
    /// The side of a cell in field pixels.
    static constexpr int32_t CellSize = 2;
    /// The ants are counted on every SampleEvery-th tick.
    static constexpr uint64_t SampleEvery = 2;
    static constexpr uint64_t EpochTicks = 1000;
    /// The epochs kept: the running one and the ones before it.
    static constexpr int32_t Epochs = 4;

    /// An empty map over a field of Width x Height pixels.
    TTrailMap(int32_t fieldWidth, int32_t fieldHeight);

    /// After a tick of the world: moves on to the tick's epoch and, on a sampling tick, counts a
    /// visit under every carrying ant.
    void AfterTick(const TWorld& world);
    /// Moves on to the epoch of Tick, forgetting the epochs that leave the ring; a tick before
    /// the running epoch (another world) forgets everything.
    void AdvanceTo(uint64_t tick);
    /// One visit at the field point (X, Y) in the running epoch; a point beyond an edge counts
    /// in the cell at that edge.
    void Visit(float x, float y);
    /// Forgets every visit.
    void Clear();

    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }
    int32_t FieldWidth() const { return fieldWidth_; }
    int32_t FieldHeight() const { return fieldHeight_; }
    /// The visits of the kept epochs in the cell, the running epoch weighing Epochs times, the
    /// one before Epochs - 1 times, and so on.
    uint64_t Heat(int32_t column, int32_t row) const;
    /// The heat of every cell, row after row from the top.
    std::vector<uint64_t> Heats() const;

private:
    size_t CellIndex(float x, float y) const;

    int32_t fieldWidth_;
    int32_t fieldHeight_;
    int32_t columns_;
    int32_t rows_;
    uint64_t epoch_ = 0; ///< the running one, counted from tick 0
    /// Epochs slots of Columns x Rows counts; epoch E lives in slot E % Epochs.
    std::vector<uint32_t> counts_;
};

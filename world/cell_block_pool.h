#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The blocks that the cells of a grid take when they grow past the room of their own block,
// in sizes of 2, 4, 8, ... times that room. The blocks are cut from slabs made while the number of
// filed entries reaches a new height, enough for any way those entries can crowd into cells
// (see Reserve), so that filing, moving and taking out entries afterwards allocates nothing.
class TCellBlockPool {
public:
    /// The room of a cell's own block, in entries.
    static constexpr uint32_t BaseCapacity = 64;

    /// A pool of blocks of EntryBytes bytes per entry, holding none yet.
    explicit TCellBlockPool(size_t entryBytes) : entryBytes_(entryBytes) {}
    TCellBlockPool(const TCellBlockPool&) = delete;
    TCellBlockPool& operator=(const TCellBlockPool&) = delete;

    /// Makes sure that Take finds a block while the cells hold at most Entries entries in all and
    /// every cell with more room than BaseCapacity holds more than a quarter of its room.
    void Reserve(size_t entries);
    /// A block for Capacity entries, a power of two times BaseCapacity above it; from the stock,
    /// or newly allocated should the stock be out of that size. A new block holds zeros.
    std::byte* Take(uint32_t capacity);
    /// Gives back a block that Take handed out for Capacity entries.
    void Give(std::byte* block, uint32_t capacity);
    /// The slabs made so far, each one allocation.
    size_t Slabs() const;

private:
    /// The blocks of one size: the slabs they are cut from and those not in use.
    struct TSize {
        std::vector<std::unique_ptr<std::byte[]>> Slabs;
        std::vector<std::byte*> Free;
        size_t Blocks = 0; ///< cut from the slabs in all
    };
    /// The sizes from 2 x BaseCapacity up, doubling; the index of Capacity's.
    static size_t SizeIndex(uint32_t capacity);
    /// Cuts Count more blocks of the size at Index from one new slab.
    void AddBlocks(size_t index, size_t count);

    size_t entryBytes_;
    std::vector<TSize> sizes_;
};

#include "world/cell_block_pool.h"

#include <bit>
#include <cassert>

size_t TCellBlockPool::SizeIndex(uint32_t capacity) {
    assert(capacity > BaseCapacity && std::has_single_bit(capacity / BaseCapacity) &&
           capacity % BaseCapacity == 0);
    return static_cast<size_t>(std::countr_zero(capacity / BaseCapacity)) - 1;
}

void TCellBlockPool::Reserve(size_t entries) {
    // A cell of C entries' room holds more than C / 4 of them, so at most 4 * Entries / C cells
    // have that room at once; and a cell grows to C only once it holds C / 2 + 1 entries, so no
    // room of 2 * Entries or more is ever needed.
    size_t index = 0;
    for (size_t capacity = 2 * size_t{BaseCapacity}; capacity < 2 * entries;
         capacity *= 2, ++index) {
        if (sizes_.size() <= index) {
            sizes_.emplace_back();
        }
        const size_t needed = 4 * entries / capacity + 1;
        if (sizes_[index].Blocks < needed) {
            AddBlocks(index, needed - sizes_[index].Blocks);
        }
    }
}

void TCellBlockPool::AddBlocks(size_t index, size_t count) {
    TSize& size = sizes_[index];
    const size_t blockBytes = entryBytes_ * (size_t{BaseCapacity} << (index + 1));
    size.Slabs.push_back(std::make_unique<std::byte[]>(blockBytes * count));
    size.Blocks += count;
    size.Free.reserve(size.Blocks);
    std::byte* slab = size.Slabs.back().get();
    for (size_t i = 0; i < count; ++i) {
        size.Free.push_back(slab + i * blockBytes);
    }
}

std::byte* TCellBlockPool::Take(uint32_t capacity) {
    const size_t index = SizeIndex(capacity);
    while (sizes_.size() <= index) {
        sizes_.emplace_back();
    }
    if (sizes_[index].Free.empty()) {
        AddBlocks(index, 1);
    }
    std::byte* block = sizes_[index].Free.back();
    sizes_[index].Free.pop_back();
    return block;
}

void TCellBlockPool::Give(std::byte* block, uint32_t capacity) {
    // Free never outgrows the room reserved for every block of the size.
    sizes_[SizeIndex(capacity)].Free.push_back(block);
}

size_t TCellBlockPool::Slabs() const {
    size_t slabs = 0;
    for (const TSize& size : sizes_) {
        slabs += size.Slabs.size();
    }
    return slabs;
}

#include "world/grid_list.h"

#include <cstring>
#include <new>
#include <utility>

#include "world/Map.h"

namespace {

/// Room for more objects than a cell holds even when 5000 ants crowd on the start word (fewer
/// than 64 in the runs measured; only the resting crowd in a nest grows past it).
constexpr uint32_t CellCapacity = TCellBlockPool::BaseCapacity;

} // namespace

TGridList::TGridList()
    : own_(new std::byte[BlockBytes(CellCapacity)]()), block_(own_), capacity_(CellCapacity) {}

TGridList::~TGridList() {
    // A block from the pool belongs to the pool's slabs.
    delete[] own_;
}

TGridList::TGridList(TGridList&& other) noexcept
    : own_(std::exchange(other.own_, nullptr)), block_(std::exchange(other.block_, nullptr)),
      size_(std::exchange(other.size_, 0)), capacity_(std::exchange(other.capacity_, 0)) {}

TGridList& TGridList::operator=(TGridList&& other) noexcept {
    if (this != &other) {
        delete[] own_;
        own_ = std::exchange(other.own_, nullptr);
        block_ = std::exchange(other.block_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void TGridList::MoveInto(uint32_t capacity, TCellBlockPool& pool) {
    if (capacity == CellCapacity && own_ == nullptr) {
        own_ = new std::byte[BlockBytes(CellCapacity)]();
    }
    std::byte* block = capacity == CellCapacity ? own_ : pool.Take(capacity);
    // Each array moves to its place in the other block; only the entries in use are copied.
    const struct {
        size_t From;
        size_t To;
        size_t Size;
    } arrays[] = {
        {0, 0, sizeof(TMapObject*)},         {CountersAt(), PointerRoom * size_t{capacity}, 8},
        {IdsAt(), 16 * size_t{capacity}, 8}, {PartnersAt(), 24 * size_t{capacity}, 8},
        {XAt(), 32 * size_t{capacity}, 4},   {YAt(), 36 * size_t{capacity}, 4},
        {TagsAt(), 40 * size_t{capacity}, 1}};
    for (const auto& array : arrays) {
        if (size_ > 0) {
            std::memcpy(block + array.To, block_ + array.From, array.Size * size_);
        }
    }
    if (block_ != nullptr && block_ != own_) {
        pool.Give(block_, capacity_);
    }
    block_ = block;
    capacity_ = capacity;
}

void TGridList::Add(TMapObject& object, const TEntryFacts& facts, TCellBlockPool& pool) {
    if (size_ == capacity_) {
        MoveInto(capacity_ == 0 ? CellCapacity : 2 * capacity_, pool);
    }
    object.index_ = static_cast<int32_t>(size_);
    Array<TMapObject*>(0)[size_] = &object;
    Set(size_, facts);
    ++size_;
}

void TGridList::Remove(const TMapObject& object, TCellBlockPool& pool) {
    // Every entry behind moves one place forward with all its facts and is renumbered; cells
    // hold a few entries, fewer than the calls of a copy per array would cost.
    TMapObject** objects = Array<TMapObject*>(0);
    auto* counters = Array<int64_t>(CountersAt());
    auto* ids = Array<int64_t>(IdsAt());
    auto* partners = Array<int64_t>(PartnersAt());
    auto* xs = Array<float>(XAt());
    auto* ys = Array<float>(YAt());
    auto* tags = Array<TEntryTag>(TagsAt());
    for (size_t i = static_cast<size_t>(object.index_) + 1; i < size_; ++i) {
        objects[i - 1] = objects[i];
        --objects[i - 1]->index_;
        counters[i - 1] = counters[i];
        ids[i - 1] = ids[i];
        partners[i - 1] = partners[i];
        xs[i - 1] = xs[i];
        ys[i - 1] = ys[i];
        tags[i - 1] = tags[i];
    }
    --size_;
    if (capacity_ > CellCapacity && size_ <= capacity_ / 4) {
        MoveInto(capacity_ / 2, pool);
    }
}

#include "world/grid_list.h"

#include <algorithm>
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
      size_(std::exchange(other.size_, 0)), capacity_(std::exchange(other.capacity_, 0)),
      tagged_(std::exchange(other.tagged_, {})) {}

TGridList& TGridList::operator=(TGridList&& other) noexcept {
    if (this != &other) {
        delete[] own_;
        own_ = std::exchange(other.own_, nullptr);
        block_ = std::exchange(other.block_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        tagged_ = std::exchange(other.tagged_, {});
    }
    return *this;
}

void TGridList::MoveInto(uint32_t capacity, TCellBlockPool& pool) {
    if (capacity == CellCapacity && own_ == nullptr) {
        own_ = new std::byte[BlockBytes(CellCapacity)]();
    }
    std::byte* block = capacity == CellCapacity ? own_ : pool.Take(capacity);
    // Each array moves to its place in the other block; only the entries in use are copied (no
    // more than Size of each ant tag's).
    const size_t from = capacity_;
    const size_t to = capacity;
    const struct {
        size_t From;
        size_t To;
        size_t Size;
    } arrays[] = {
        {0, 0, sizeof(TMapObject*)},
        {CountersAt(from), CountersAt(to), 8},
        {IdsAt(from), IdsAt(to), 8},
        {PartnersAt(from), PartnersAt(to), 8},
        {AntCountersAt(TEntryTag::HomewardAnt, from), AntCountersAt(TEntryTag::HomewardAnt, to), 8},
        {AntCountersAt(TEntryTag::OutwardAnt, from), AntCountersAt(TEntryTag::OutwardAnt, to), 8},
        {XAt(from), XAt(to), 4},
        {YAt(from), YAt(to), 4},
        {PlacesAt(TEntryTag::HomewardAnt, from), PlacesAt(TEntryTag::HomewardAnt, to), 4},
        {PlacesAt(TEntryTag::OutwardAnt, from), PlacesAt(TEntryTag::OutwardAnt, to), 4},
        {AntXAt(TEntryTag::HomewardAnt, from), AntXAt(TEntryTag::HomewardAnt, to), 4},
        {AntXAt(TEntryTag::OutwardAnt, from), AntXAt(TEntryTag::OutwardAnt, to), 4},
        {AntYAt(TEntryTag::HomewardAnt, from), AntYAt(TEntryTag::HomewardAnt, to), 4},
        {AntYAt(TEntryTag::OutwardAnt, from), AntYAt(TEntryTag::OutwardAnt, to), 4},
        {RanksAt(from), RanksAt(to), 4},
        {TagsAt(from), TagsAt(to), 1}};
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
    Array<TEntryTag>(TagsAt(capacity_))[size_] = facts.Tag;
    if (IsAnt(facts.Tag)) {
        // The last entry comes after every other of its tag.
        const uint32_t rank = tagged_[Mode(facts.Tag)]++;
        Array<int32_t>(PlacesAt(facts.Tag, capacity_))[rank] = static_cast<int32_t>(size_);
        Array<int32_t>(RanksAt(capacity_))[size_] = static_cast<int32_t>(rank);
    }
    Set(size_, facts);
    ++size_;
}

void TGridList::Remove(const TMapObject& object, TCellBlockPool& pool) {
    const auto at = static_cast<size_t>(object.index_);
    auto* tags = Array<TEntryTag>(TagsAt(capacity_));
    if (IsAnt(tags[at])) {
        Unlist(tags[at], at);
    }
    // The places behind At come one forward.
    for (const TEntryTag ant : {TEntryTag::HomewardAnt, TEntryTag::OutwardAnt}) {
        auto* places = Array<int32_t>(PlacesAt(ant, capacity_));
        int32_t* end = places + tagged_[Mode(ant)];
        for (int32_t* place = std::lower_bound(places, end, static_cast<int32_t>(at)); place != end;
             ++place) {
            --*place;
        }
    }
    // Every entry behind moves one place forward with all its facts and is renumbered; cells
    // hold a few entries, fewer than the calls of a copy per array would cost.
    TMapObject** objects = Array<TMapObject*>(0);
    auto* counters = Array<int64_t>(CountersAt(capacity_));
    auto* ids = Array<int64_t>(IdsAt(capacity_));
    auto* partners = Array<int64_t>(PartnersAt(capacity_));
    auto* xs = Array<float>(XAt(capacity_));
    auto* ys = Array<float>(YAt(capacity_));
    auto* ranks = Array<int32_t>(RanksAt(capacity_));
    for (size_t i = at + 1; i < size_; ++i) {
        objects[i - 1] = objects[i];
        --objects[i - 1]->index_;
        counters[i - 1] = counters[i];
        ids[i - 1] = ids[i];
        partners[i - 1] = partners[i];
        xs[i - 1] = xs[i];
        ys[i - 1] = ys[i];
        ranks[i - 1] = ranks[i];
        tags[i - 1] = tags[i];
    }
    --size_;
    if (capacity_ > CellCapacity && size_ <= capacity_ / 4) {
        MoveInto(capacity_ / 2, pool);
    }
}

void TGridList::Retag(size_t i, TEntryTag tag) {
    auto* tags = Array<TEntryTag>(TagsAt(capacity_));
    if (tags[i] == tag) {
        return;
    }
    if (IsAnt(tags[i])) {
        Unlist(tags[i], i);
    }
    tags[i] = tag;
    if (IsAnt(tag)) {
        Enlist(tag, i);
    }
}

void TGridList::Unlist(TEntryTag ant, size_t i) {
    auto* places = Array<int32_t>(PlacesAt(ant, capacity_));
    auto* xs = Array<float>(AntXAt(ant, capacity_));
    auto* ys = Array<float>(AntYAt(ant, capacity_));
    auto* counters = Array<int64_t>(AntCountersAt(ant, capacity_));
    auto* ranks = Array<int32_t>(RanksAt(capacity_));
    uint32_t& count = tagged_[Mode(ant)];
    for (auto rank = static_cast<size_t>(ranks[i]) + 1; rank < count; ++rank) {
        places[rank - 1] = places[rank];
        xs[rank - 1] = xs[rank];
        ys[rank - 1] = ys[rank];
        counters[rank - 1] = counters[rank];
        ranks[places[rank - 1]] = static_cast<int32_t>(rank - 1);
    }
    --count;
}

void TGridList::Enlist(TEntryTag ant, size_t i) {
    auto* places = Array<int32_t>(PlacesAt(ant, capacity_));
    auto* xs = Array<float>(AntXAt(ant, capacity_));
    auto* ys = Array<float>(AntYAt(ant, capacity_));
    auto* counters = Array<int64_t>(AntCountersAt(ant, capacity_));
    auto* ranks = Array<int32_t>(RanksAt(capacity_));
    uint32_t& count = tagged_[Mode(ant)];
    const auto rank = static_cast<size_t>(
        std::lower_bound(places, places + count, static_cast<int32_t>(i)) - places);
    for (size_t k = count; k > rank; --k) {
        places[k] = places[k - 1];
        xs[k] = xs[k - 1];
        ys[k] = ys[k - 1];
        counters[k] = counters[k - 1];
        ranks[places[k]] = static_cast<int32_t>(k);
    }
    places[rank] = static_cast<int32_t>(i);
    ranks[i] = static_cast<int32_t>(rank);
    xs[rank] = X()[i];
    ys[rank] = Y()[i];
    counters[rank] = Counters()[i];
    ++count;
}

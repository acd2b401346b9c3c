#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "world/cell_block_pool.h"

class TMapObject;

/// A list of object references, filled by the map's neighbourhood queries.
using TObjectList = std::vector<TMapObject*>;

/// What an entry of a cell is to a walking ant: an ant bound home, an ant bound out, or scenery
/// (an obstacle, food or a nest, told apart by the object's kind).
enum class TEntryTag : uint8_t { HomewardAnt = 1, OutwardAnt = 2, Scenery = 3 };

/// What a walking ant reads of an object beside it: its position, its tag and, for an ant, its
/// identity, the partner it stopped for and its counter.
struct TEntryFacts {
    float X = 0.0f;
    float Y = 0.0f;
    TEntryTag Tag = TEntryTag::Scenery;
    int64_t Id = 0;
    int64_t Partner = 0;
    int64_t Counter = 0;

    friend bool operator==(const TEntryFacts&, const TEntryFacts&) = default;
};

/// How many entries of a cell have each tag, so that a walk can pass a cell that holds nothing
/// to react to without reading the cell itself.
struct TCellCounts {
    std::array<int32_t, 3> ByTag{}; ///< by tag less 1: homeward ants, outward ants, scenery

    int32_t Of(TEntryTag tag) const { return ByTag[static_cast<size_t>(tag) - 1]; }
    int32_t& Of(TEntryTag tag) { return ByTag[static_cast<size_t>(tag) - 1]; }
    /// All entries of the cell.
    int32_t All() const { return ByTag[0] + ByTag[1] + ByTag[2]; }
};

/// The entries of a cell, in list order.
using TObjectSpan = std::span<TMapObject* const>;

// One cell of the grid: the objects filed in it, in the order they were added, and beside the
// list, in the same order, the facts a walking ant reads of each, one array per fact, so that a
// walk over the cell reads them one after another instead of through every object. For each of
// the two ant tags, the entries with that tag once more, in list order: their places in the list
// and the facts the filter of a walk reads, so that a walk that looks for the ants of one mode
// reads theirs alone. All the arrays share one block, so that a cell takes little room in the
// grid and a walk over many cells stays within few cache lines. A cell owns a block of room for
// TCellBlockPool::BaseCapacity entries; a crowd beyond that moves the arrays into a block of twice
// the room from the pool, and back into a smaller one once three quarters of the room are empty.
class TGridList {
public:
    /// The bytes an entry takes in the block, one of each array.
    static constexpr size_t EntryBytes = 85;

    TGridList();
    ~TGridList();
    TGridList(TGridList&& other) noexcept;
    TGridList& operator=(TGridList&& other) noexcept;
    TGridList(const TGridList&) = delete;
    TGridList& operator=(const TGridList&) = delete;

    /// Appends the object with its facts and sets its Index to the place it got; a full cell
    /// takes a larger block from Pool.
    void Add(TMapObject& object, const TEntryFacts& facts, TCellBlockPool& pool);
    /// Deletes the entry at the object's Index and renumbers the entries behind it; the object
    /// keeps its Index. A cell left with a quarter of its room or less in use gives its block back
    /// to Pool for one of half the room.
    void Remove(const TMapObject& object, TCellBlockPool& pool);
    /// Sets the facts of entry I; its tag stays as it is (Retag changes it).
    void Update(size_t i, const TEntryFacts& facts) { Set(i, facts); }
    /// Gives entry I another tag.
    void Retag(size_t i, TEntryTag tag);

    TObjectSpan List() const { return TObjectSpan(Objects(), size_); }
    size_t Size() const { return size_; }
    /// The entries the block has room for, a multiple of TCellBlockPool::BaseCapacity. Every
    /// array may be read up to it: the entries past Size (or Count) hold zeros or facts of
    /// entries gone.
    size_t Capacity() const { return capacity_; }
    /// The facts of entry I.
    TEntryFacts Facts(size_t i) const {
        return TEntryFacts{X()[i], Y()[i], Tags()[i], Ids()[i], Partners()[i], Counters()[i]};
    }
    /// The arrays of one fact each, in list order.
    const float* X() const { return Array<float>(XAt(capacity_)); }
    const float* Y() const { return Array<float>(YAt(capacity_)); }
    const TEntryTag* Tags() const { return Array<TEntryTag>(TagsAt(capacity_)); }
    const int64_t* Ids() const { return Array<int64_t>(IdsAt(capacity_)); }
    const int64_t* Partners() const { return Array<int64_t>(PartnersAt(capacity_)); }
    const int64_t* Counters() const { return Array<int64_t>(CountersAt(capacity_)); }
    /// The entries tagged as ants of that mode, Count of them in list order: their places in the
    /// list, and their x, y and counters.
    size_t Count(TEntryTag ant) const { return tagged_[Mode(ant)]; }
    const int32_t* Places(TEntryTag ant) const { return Array<int32_t>(PlacesAt(ant, capacity_)); }
    const float* AntX(TEntryTag ant) const { return Array<float>(AntXAt(ant, capacity_)); }
    const float* AntY(TEntryTag ant) const { return Array<float>(AntYAt(ant, capacity_)); }
    const int64_t* AntCounters(TEntryTag ant) const {
        return Array<int64_t>(AntCountersAt(ant, capacity_));
    }

private:
    // The block holds, for a capacity of C entries: C object pointers, C counters, C identities,
    // C partners, C counters of homeward and C of outward ants (8 bytes each); C x, C y, C places,
    // C x and C y of homeward and as many of outward ants, C ranks (4 bytes each); C tags (1 byte
    // each). An ant's rank is its index among the entries of its tag. A pointer takes 8 bytes of
    // room on every target, so that the arrays behind it stay aligned where pointers are 4 bytes
    // wide; it is moved by its own size.
    static constexpr size_t PointerRoom = 8;
    static_assert(sizeof(TMapObject*) <= PointerRoom);
    static size_t Mode(TEntryTag ant) { return static_cast<size_t>(ant) - 1; }
    static size_t CountersAt(size_t c) { return PointerRoom * c; }
    static size_t IdsAt(size_t c) { return 16 * c; }
    static size_t PartnersAt(size_t c) { return 24 * c; }
    static size_t AntCountersAt(TEntryTag ant, size_t c) { return (32 + 8 * Mode(ant)) * c; }
    static size_t XAt(size_t c) { return 48 * c; }
    static size_t YAt(size_t c) { return 52 * c; }
    static size_t PlacesAt(TEntryTag ant, size_t c) { return (56 + 4 * Mode(ant)) * c; }
    static size_t AntXAt(TEntryTag ant, size_t c) { return (64 + 4 * Mode(ant)) * c; }
    static size_t AntYAt(TEntryTag ant, size_t c) { return (72 + 4 * Mode(ant)) * c; }
    static size_t RanksAt(size_t c) { return 80 * c; }
    static size_t TagsAt(size_t c) { return 84 * c; }
    static size_t BlockBytes(size_t capacity) { return EntryBytes * capacity; }
    static bool IsAnt(TEntryTag tag) { return tag != TEntryTag::Scenery; }

    TMapObject* const* Objects() const { return Array<TMapObject*>(0); }
    template <class T> const T* Array(size_t at) const {
        return reinterpret_cast<const T*>(block_ + at);
    }
    template <class T> T* Array(size_t at) { return reinterpret_cast<T*>(block_ + at); }
    /// Moves every array into a block of room for Capacity entries: the own block for
    /// BaseCapacity, else one from Pool; a block from Pool that is left goes back to it.
    void MoveInto(uint32_t capacity, TCellBlockPool& pool);
    /// Writes the facts but the tag into entry I, and an ant's into the entries of its tag.
    void Set(size_t i, const TEntryFacts& facts) {
        Array<int64_t>(CountersAt(capacity_))[i] = facts.Counter;
        Array<int64_t>(IdsAt(capacity_))[i] = facts.Id;
        Array<int64_t>(PartnersAt(capacity_))[i] = facts.Partner;
        Array<float>(XAt(capacity_))[i] = facts.X;
        Array<float>(YAt(capacity_))[i] = facts.Y;
        const TEntryTag tag = Tags()[i];
        if (IsAnt(tag)) {
            const auto rank = static_cast<size_t>(Array<int32_t>(RanksAt(capacity_))[i]);
            Array<int64_t>(AntCountersAt(tag, capacity_))[rank] = facts.Counter;
            Array<float>(AntXAt(tag, capacity_))[rank] = facts.X;
            Array<float>(AntYAt(tag, capacity_))[rank] = facts.Y;
        }
    }
    /// Takes entry I out of the entries of its ant tag, and puts it in, with the facts it has;
    /// the others keep their order and their ranks follow.
    void Unlist(TEntryTag ant, size_t i);
    void Enlist(TEntryTag ant, size_t i);

    std::byte* own_ = nullptr;   ///< the cell's own block, room for BaseCapacity entries
    std::byte* block_ = nullptr; ///< the block in use: the own one or one from the pool
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
    std::array<uint32_t, 2> tagged_{}; ///< the entries of each ant tag, by tag less 1
};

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
// walk over the cell reads them one after another instead of through every object. All the
// arrays share one block, so that a cell takes little room in the grid and a walk over many
// cells stays within few cache lines. A cell owns a block of room for
// TCellBlockPool::BaseCapacity entries; a crowd beyond that moves the arrays into a block of twice
// the room from the pool, and back into a smaller one once three quarters of the room are empty.
class TGridList {
public:
    /// The bytes an entry takes in the block, one of each array.
    static constexpr size_t EntryBytes = 41;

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
    /// Sets the facts of entry I.
    void Update(size_t i, const TEntryFacts& facts) { Set(i, facts); }

    TObjectSpan List() const { return TObjectSpan(Objects(), size_); }
    size_t Size() const { return size_; }
    /// The entries the block has room for, a multiple of TCellBlockPool::BaseCapacity. Every
    /// array may be read up to it: the entries past Size hold zeros or facts of entries gone.
    size_t Capacity() const { return capacity_; }
    /// The facts of entry I.
    TEntryFacts Facts(size_t i) const {
        return TEntryFacts{X()[i], Y()[i], Tags()[i], Ids()[i], Partners()[i], Counters()[i]};
    }
    /// The arrays of one fact each, in list order.
    const float* X() const { return reinterpret_cast<const float*>(block_ + XAt()); }
    const float* Y() const { return reinterpret_cast<const float*>(block_ + YAt()); }
    const TEntryTag* Tags() const { return reinterpret_cast<const TEntryTag*>(block_ + TagsAt()); }
    const int64_t* Ids() const { return reinterpret_cast<const int64_t*>(block_ + IdsAt()); }
    const int64_t* Partners() const {
        return reinterpret_cast<const int64_t*>(block_ + PartnersAt());
    }
    const int64_t* Counters() const {
        return reinterpret_cast<const int64_t*>(block_ + CountersAt());
    }

private:
    // The block holds, for a capacity of C entries: C object pointers, C counters, C identities,
    // C partners (8 bytes each), C x and C y (4 bytes each), C tags (1 byte each). A pointer
    // takes 8 bytes of room on every target, so that the arrays behind it stay aligned where
    // pointers are 4 bytes wide; it is moved by its own size.
    static constexpr size_t PointerRoom = 8;
    static_assert(sizeof(TMapObject*) <= PointerRoom);
    size_t CountersAt() const { return PointerRoom * capacity_; }
    size_t IdsAt() const { return 16 * capacity_; }
    size_t PartnersAt() const { return 24 * capacity_; }
    size_t XAt() const { return 32 * capacity_; }
    size_t YAt() const { return 36 * capacity_; }
    size_t TagsAt() const { return 40 * capacity_; }
    static size_t BlockBytes(size_t capacity) { return EntryBytes * capacity; }

    TMapObject* const* Objects() const { return reinterpret_cast<TMapObject* const*>(block_); }
    template <class T> T* Array(size_t at) { return reinterpret_cast<T*>(block_ + at); }
    /// Moves every array into a block of room for Capacity entries: the own block for
    /// BaseCapacity, else one from Pool; a block from Pool that is left goes back to it.
    void MoveInto(uint32_t capacity, TCellBlockPool& pool);
    /// Writes the facts into entry I.
    void Set(size_t i, const TEntryFacts& facts) {
        Array<int64_t>(CountersAt())[i] = facts.Counter;
        Array<int64_t>(IdsAt())[i] = facts.Id;
        Array<int64_t>(PartnersAt())[i] = facts.Partner;
        Array<float>(XAt())[i] = facts.X;
        Array<float>(YAt())[i] = facts.Y;
        Array<TEntryTag>(TagsAt())[i] = facts.Tag;
    }

    std::byte* own_ = nullptr;   ///< the cell's own block, room for BaseCapacity entries
    std::byte* block_ = nullptr; ///< the block in use: the own one or one from the pool
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};

#include "world/cell_block_pool.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_objects.h"
#include "world/Map.h"

namespace {

// The crowds gather and part in cells of every size around the blocks' rooms (64, 128, 256, ...
// entries), so that cells grow into larger blocks and give them back many times over.
class CellBlockPoolTest : public ::testing::Test {
protected:
    static constexpr int32_t Markers = 1000;

    void SetUp() override {
        map.LoadBackground();
        for (int32_t i = 0; i < Markers; ++i) {
            markers.push_back(std::make_unique<TMarker>());
            MoveTo(i, 1 + i % 49, 1 + i / 49);
        }
    }

    /// Files marker I in the middle of that cell, its number as its identity.
    void MoveTo(int32_t i, int32_t column, int32_t row) {
        const auto x = static_cast<float>((column + 0.5) * static_cast<double>(map.CellW()));
        const auto y = static_cast<float>((row + 0.5) * static_cast<double>(map.CellH()));
        map.Place(*markers[static_cast<size_t>(i)], x, y,
                  TEntryFacts{x, y, TEntryTag::OutwardAnt, i, -1, 1000 + i});
    }

    TMap map{51, 38};
    std::vector<std::unique_ptr<TMarker>> markers;
};

TEST_F(CellBlockPoolTest, CrowdsOfEverySizeAllocateNothingOnceTheEntriesAreFiled) {
    const size_t slabs = map.BlockPool().Slabs();
    for (const int32_t crowd : {1000, 65, 500, 129, 300, 33, 257, 1000, 64, 513, 1}) {
        SCOPED_TRACE(crowd);
        for (int32_t i = 0; i < Markers; ++i) {
            const int32_t group = i / crowd;
            MoveTo(i, 1 + group % 49, 1 + group / 49);
        }
        int64_t filed = 0;
        map.ForEachCell([&](int32_t row, int32_t column, const TGridList& cell) {
            for (size_t k = 0; k < cell.Size(); ++k) {
                const int64_t i = cell.Ids()[k];
                const TMapObject& marker = *markers[static_cast<size_t>(i)];
                ASSERT_EQ(cell.List()[k], &marker);
                ASSERT_EQ(marker.Index(), static_cast<int32_t>(k));
                ASSERT_EQ(cell.Counters()[k], 1000 + i) << "the facts move with their entries";
                const auto group = static_cast<int32_t>(i) / crowd;
                ASSERT_EQ(column, 1 + group % 49);
                ASSERT_EQ(row, 1 + group / 49);
                ++filed;
            }
        });
        EXPECT_EQ(filed, Markers);
        EXPECT_EQ(map.BlockPool().Slabs(), slabs);
    }
}

TEST(CellBlockPool, TakesFromTheStockAndMakesASlabOnlyWhenItIsOut) {
    TCellBlockPool pool(TGridList::EntryBytes);
    pool.Reserve(300);
    const size_t reserved = pool.Slabs();
    EXPECT_EQ(reserved, 3u) << "blocks of 128, 256 and 512 entries";
    // A cell of 128 entries' room holds more than 32 of them, so at most 9 such cells share 300
    // entries; the stock holds one block more.
    std::vector<std::byte*> taken;
    for (int i = 0; i < 10; ++i) {
        taken.push_back(pool.Take(128));
    }
    EXPECT_EQ(pool.Slabs(), reserved);
    taken.push_back(pool.Take(128));
    EXPECT_EQ(pool.Slabs(), reserved + 1) << "a stock that runs out still gives a block";
    for (std::byte* block : taken) {
        pool.Give(block, 128);
    }
    for (int i = 0; i < 11; ++i) {
        pool.Take(128);
    }
    EXPECT_EQ(pool.Slabs(), reserved + 1) << "given back, the blocks are taken again";
}

} // namespace

/*
 * Feeds the same random crowds to a given neighbour filter and to the scalar one and compares
 * their results chunk by chunk. It stops at the first difference, whose round and starting entry
 * it reports; an empty Difference means that every chunk agreed.
 */
#include "support/filter_crowds.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "support/test_objects.h"
#include "world/cell_block_pool.h"
#include "world/grid_list.h"

TFilterComparison CompareWithScalar(TNeighbourFilter filter) {
    // The fixed seed repeats the same crowds on each run, so a reported round can be found again.
    std::mt19937 random(26);
    TCellBlockPool pool(TGridList::EntryBytes);
    const TNeighbourFilter scalar = NeighbourFilter(TFilterPath::Scalar);
    const TEntryTag tags[] = {TEntryTag::HomewardAnt, TEntryTag::OutwardAnt, TEntryTag::Scenery};
    const float ranges[] = {30.0f, 5.0f};
    // None, the walking ant (7) or another ant.
    const int64_t partners[] = {NoPartner, 7, 3};
    TFilterComparison comparison;
    for (int round = 0; round < 300; ++round) {
        const float ax = 200.0f + static_cast<float>(random() % 1000) / 7.0f;
        const float ay = 150.0f + static_cast<float>(random() % 1000) / 9.0f;
        // Only the first two tags are drawn here, since the walking ant looks for ants and never
        // for scenery.
        const TEntryTag other = tags[random() % 2];
        const TNeighbourQuery query = NeighbourQuery(ax, ay, 0.0f, other, 30.0, 5.0,
                                                     static_cast<int64_t>(random() % 1000), 7);
        // Owns the markers for the whole round; the cell is only handed references to them.
        std::vector<std::unique_ptr<TMarker>> objects;
        TGridList cell;
        const size_t size = random() % 200;
        for (size_t i = 0; i < size; ++i) {
            const float range = ranges[random() % 2];
            // About a third of the entries are put at 30 or 5 along x with no offset in y, where a
            // wrong comparison or rounding would show. The others spread from -40 to just under 40
            // on both axes.
            const bool atRange = random() % 3 == 0;
            const float dx = atRange ? range : static_cast<float>(random() % 8000) / 100.0f - 40.0f;
            const float dy = atRange ? 0.0f : static_cast<float>(random() % 8000) / 100.0f - 40.0f;
            const auto x = static_cast<float>(query.X + (random() % 2 == 0 ? dx : -dx));
            const auto y = static_cast<float>(query.Y + dy);
            objects.push_back(std::make_unique<TMarker>());
            cell.Add(*objects.back(),
                     TEntryFacts{x, y, tags[random() % 3], static_cast<int64_t>(i),
                                 partners[random() % 3], static_cast<int64_t>(random() % 2000)},
                     pool);
        }
        for (size_t first = 0; first < cell.Size(); first += 64) {
            // The last chunk may be short: 150 entries give 64, 64 and 22.
            const size_t count = std::min<size_t>(cell.Size() - first, 64);
            if (filter(cell, first, count, query) != scalar(cell, first, count, query)) {
                comparison.Difference =
                    "round " + std::to_string(round) + ", first " + std::to_string(first);
                return comparison;
            }
            ++comparison.Chunks;
        }
    }
    return comparison;
}

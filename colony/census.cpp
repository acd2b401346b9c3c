/*
 * Tallies the colony in two passes: the ants from the colony's own list, then the scenery from the
 * objects filed in the map's cells. It changes neither, and the result is a snapshot that later
 * ticks leave as it is.
 */
#include "colony/census.h"

#include "world/scenery.h"

TCensus TakeCensus(const TColony& colony, const TMap& map) {
    TCensus census;
    for (const auto& ant : colony.Ants) {
        ++census.Ants;
        ++(ant->Mode == TAntMode::Outward ? census.Outward : census.Homeward);
        switch (ant->State) {
        case TAntState::Walking:
            ++census.Walking;
            break;
        case TAntState::Resting:
            ++census.Resting;
            break;
        case TAntState::Loading:
            ++census.Loading;
            break;
        }
        census.Carrying += ant->Carrying() ? 1 : 0;
        if (ant->Mode == TAntMode::Outward) {
            // For an outward ant, a best counter of 499 counts in both tallies, 500 in Informed
            // alone, and 1000000 in neither.
            census.Informed += ant->BestCounter < NothingHeard ? 1 : 0;
            census.FreshNews += ant->BestCounter < FreshNewsTicks ? 1 : 0;
        }
    }
    double foodLeft = 0.0;
    map.ForEachCell([&census, &foodLeft](int32_t, int32_t, const TGridList& cell) {
        for (const TMapObject* object : cell.List()) {
            switch (object->Kind()) {
            // Ants are filed in the cells too, but the first pass has already counted them.
            case TObjectKind::Ant:
                break;
            case TObjectKind::Obstacle:
                ++census.Obstacles;
                break;
            case TObjectKind::Food:
                ++census.FoodSources;
                foodLeft += static_cast<const TComida&>(*object).Radius;
                break;
            case TObjectKind::Nest:
                ++census.Nests;
                break;
            }
        }
    });
    census.FoodLeft = static_cast<float>(foodLeft);
    return census;
}

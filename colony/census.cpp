#include "colony/census.h"

#include "colony/world.h"

TCensus TakeCensus(const TWorld& world) {
    TCensus census;
    for (const auto& ant : world.Colony().Ants) {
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
    }
    double foodLeft = 0.0;
    const TMap& map = world.Map();
    for (int32_t row = 0; row < map.Rows(); ++row) {
        for (int32_t column = 0; column < map.Cols(); ++column) {
            for (const TMapObject* object : map.Cell(row, column).List()) {
                switch (object->Kind()) {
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
        }
    }
    census.FoodLeft = static_cast<float>(foodLeft);
    return census;
}

#include "app/mouse_tools.h"

#include "colony/hormiguita.h"
#include "colony/world.h"
#include "geometry/tmVectMat.h"

std::optional<TTool> ToolOfItem(int32_t index) {
    if (index < static_cast<int32_t>(TTool::Obstacle) ||
        index > static_cast<int32_t>(TTool::Remove)) {
        return std::nullopt;
    }
    return static_cast<TTool>(index);
}

void UseTool(TWorld& world, TTool tool, int32_t x, int32_t y) {
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    TMap& map = world.Map();
    if (!map.InField(fx, fy)) {
        return;
    }
    TSceneryStore& scenery = world.Scenery();
    TScenery* object = nullptr;
    switch (tool) {
    case TTool::Obstacle:
        Scare(world, x, y);
        object = &scenery.Create<TObstaculo>(world.Generator(), world.Sprites());
        break;
    case TTool::Food:
        Scare(world, x, y);
        object = &scenery.Create<TComida>(world.Generator());
        break;
    case TTool::Nest:
        Scare(world, x, y);
        object = &scenery.Create<TCueva>();
        break;
    case TTool::Scare:
        Scare(world, x, y);
        return;
    case TTool::Remove:
        RemoveAt(world, x, y);
        return;
    }
    object->SetPosition(fx, fy);
    map.Place(*object, fx, fy);
}

void Scare(TWorld& world, int32_t x, int32_t y) {
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    TObjectList list;
    world.Map().CollectNear(fx, fy, 3, list);
    const TVector3 point = MakeVector(fx, fy, 0.0f);
    for (TMapObject* object : list) {
        if (object->Kind() != TObjectKind::Ant) {
            continue;
        }
        auto& ant = static_cast<THormiguita&>(*object);
        // An ant stands in the field, where floats are multiples of 2^-19, and the point is a
        // whole pixel, so a non-zero difference is at least 2^-19 long. An ant exactly at the
        // point keeps its heading.
        TVector3 away = VectorSub(ant.Position, point);
        if (VectorLength(away) != 0.0f) {
            VectorNormalize(away);
            ant.Direction = away;
        }
    }
}

void RemoveAt(TWorld& world, int32_t x, int32_t y) {
    TObjectList list;
    world.Map().CollectNear(static_cast<float>(x), static_cast<float>(y), 1, list);
    // The list is complete before anything leaves the cells, so removing cannot disturb it.
    for (TMapObject* object : list) {
        if (object->Kind() == TObjectKind::Ant) {
            continue;
        }
        world.Scenery().RemoveForGood(world.Map(), static_cast<TScenery&>(*object));
    }
}

#include "app/mouse_tools.h"

#include "colony/hormiguita.h"
#include "geometry/tmVectMat.h"

void FormMouseDown(TMap& map, TSceneryStore& scenery, int32_t toolIndex, int32_t x, int32_t y) {
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    if (!map.InField(fx, fy)) {
        return;
    }
    TScenery* object = nullptr;
    switch (toolIndex) {
    case ToolObstacle:
        Scare(map, x, y);
        object = &scenery.Create<TObstaculo>();
        break;
    case ToolFood:
        Scare(map, x, y);
        object = &scenery.Create<TComida>();
        break;
    case ToolNest:
        Scare(map, x, y);
        object = &scenery.Create<TCueva>();
        break;
    case ToolScare:
        Scare(map, x, y);
        return;
    case ToolRemove:
        RemoveAt(map, scenery, x, y);
        return;
    default:
        return;
    }
    object->SetPosition(fx, fy);
    map.Place(*object, fx, fy);
}

void Scare(TMap& map, int32_t x, int32_t y) {
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    TObjectList list;
    map.CollectNear(fx, fy, 3, list);
    const TVector3 point = MakeVector(fx, fy, 0.0f);
    for (TMapObject* object : list) {
        if (object->Kind != TObjectKind::Ant) {
            continue;
        }
        auto& ant = static_cast<THormiguita&>(*object);
        TVector3 away = VectorSub(ant.Position, point);
        // An ant exactly at the point keeps its heading.
        if (VectorLength(away) != 0.0f) {
            VectorNormalize(away);
            ant.Direction = away;
        }
    }
}

void RemoveAt(TMap& map, TSceneryStore& scenery, int32_t x, int32_t y) {
    TObjectList list;
    map.CollectNear(static_cast<float>(x), static_cast<float>(y), 1, list);
    // The list is complete before anything leaves the cells, so removing cannot disturb it.
    for (TMapObject* object : list) {
        if (object->Kind == TObjectKind::Ant) {
            continue;
        }
        map.Remove(*object);
        scenery.Free(static_cast<TScenery&>(*object));
    }
}

#pragma once

#include <cstdint>

#include "world/Map.h"
#include "world/scenery_store.h"

/// The items of RG1, in their order.
enum : int32_t { ToolObstacle = 0, ToolFood = 1, ToolNest = 2, ToolScare = 3, ToolRemove = 4 };

/// A press at (X, Y): nothing outside the field; the tools 0 to 2 scare, then set their object
/// at the point; 3 scares; 4 removes; any other tool does nothing.
void FormMouseDown(TMap& map, TSceneryStore& scenery, int32_t toolIndex, int32_t x, int32_t y);
/// Turns every ant within three cells of the point to face away from it.
void Scare(TMap& map, int32_t x, int32_t y);
/// Takes every scenery object within one cell of the point off the map and frees it.
void RemoveAt(TMap& map, TSceneryStore& scenery, int32_t x, int32_t y);

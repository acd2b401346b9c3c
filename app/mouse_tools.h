#pragma once

#include <cstdint>
#include <optional>

class TWorld;

/// The tools of the radio group "Objekte und Aktionen", in the order of its items.
enum class TTool : int32_t { Obstacle = 0, Food = 1, Nest = 2, Scare = 3, Remove = 4 };

/// The tool of the radio item at Index; none for any other index (no item chosen).
std::optional<TTool> ToolOfItem(int32_t index);

/// A press at (X, Y): nothing outside the field; the obstacle, food and nest tools scare, then
/// set their object at the point; the scare tool scares; the remove tool removes.
void UseTool(TWorld& world, TTool tool, int32_t x, int32_t y);
/// Turns every ant within three cells of the point to face away from it.
void Scare(TWorld& world, int32_t x, int32_t y);
/// Takes every scenery object within one cell of the point off the map for good.
void RemoveAt(TWorld& world, int32_t x, int32_t y);

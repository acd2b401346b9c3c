#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "colony/population.h"
#include "geometry/pxDrawing.h"
#include "world/Map.h"
#include "world/scenery_store.h"

/// Field size and grid of the program.
constexpr int32_t GridCols = 51;
constexpr int32_t GridRows = 38;

// The main form's own state and handlers without any window: what the window and the headless
// runner share. Created empty; FormShow builds the world; destruction frees the map, then the
// ants, then the start mask, then the scenery still on the field.
class TGarden {
public:
    TGarden();
    ~TGarden();
    TGarden(const TGarden&) = delete;
    TGarden& operator=(const TGarden&) = delete;

    /// The first showing: map 51 x 38 with the stored background, start mask, 2000 ants.
    void FormShow();
    /// The same with another background picture (JPEG data); for tests of broken pictures.
    void FormShow(std::span<const uint8_t> backgroundJpeg);
    /// One tick: every ant's step in array order, then the frame is composed.
    void Tick();
    /// A mouse press at the field point (X, Y) with the tool of RG1's item ToolIndex.
    void MouseDown(int32_t x, int32_t y, int32_t toolIndex);
    /// The "Anwenden" button with the three field texts; Edit1 gets the count in force.
    void ApplySettings(std::string& edit1, const std::string& edit3, const std::string& edit4);

    std::unique_ptr<TMap> Map;
    std::unique_ptr<TDrawing> StartMask;
    TColony Colony;
    TSceneryStore Scenery;
    uint64_t TickCount = 0; ///< ticks run since FormShow
};

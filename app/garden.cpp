#include "app/garden.h"

#include "app/mouse_tools.h"
#include "app/settings_panel.h"
#include "platform/resources.h"

TGarden::TGarden() = default;

TGarden::~TGarden() {
    Map.reset();
    for (auto& ant : Colony.Ants) {
        ant.reset();
    }
    Colony.Ants.clear();
    StartMask.reset();
    Scenery.Clear();
}

void TGarden::FormShow() {
    FormShow(FindResource("JPEG", "t17"));
}

void TGarden::FormShow(std::span<const uint8_t> backgroundJpeg) {
    Map = std::make_unique<TMap>(GridCols, GridRows);
    Map->LoadBackground(backgroundJpeg);
    StartMask = BuildStartMask(*Map);
    SpawnAnts(Colony, *Map, Scenery, *StartMask);
}

void TGarden::Tick() {
    const size_t count = Colony.Ants.size();
    for (size_t i = 0; i < count; ++i) {
        Colony.Ants[i]->Step();
    }
    Map->Render();
    ++TickCount;
}

void TGarden::MouseDown(int32_t x, int32_t y, int32_t toolIndex) {
    FormMouseDown(*Map, Scenery, toolIndex, x, y);
}

void TGarden::ApplySettings(std::string& edit1, const std::string& edit3,
                            const std::string& edit4) {
    B1C(Colony, *Map, Scenery, *StartMask, edit1, edit3, edit4);
}

#include "colony/population.h"

#include <stdexcept>

#include "platform/random.h"

namespace {

constexpr int32_t StartPopulation = 2000;
const char* const StartWord = "Ameisen";

/// Whether the mask has a black pixel where PickStartPoint looks.
bool HasStartPixel(const TDrawing& mask, const TMap& map) {
    const int32_t lastColumn = (map.Background->Width - 26) / 10;
    const int32_t lastRow = (map.Background->Height - 36) / 10;
    for (int32_t row = 2; row <= lastRow && row < mask.Height; ++row) {
        for (int32_t column = 2; column <= lastColumn && column < mask.Width; ++column) {
            if (mask.GetPixel(column, row) == 0) {
                return true;
            }
        }
    }
    return false;
}

void GrowTo(TColony& colony, TMap& map, TSceneryStore& scenery, const TDrawing& startMask,
            int32_t count) {
    colony.Ants.reserve(static_cast<size_t>(count));
    while (colony.Ants.size() < static_cast<size_t>(count)) {
        const TStartPoint point = PickStartPoint(startMask, map);
        auto ant = std::make_unique<THormiguita>(map, scenery, colony.NextId++);
        ant->SetPosition(static_cast<float>(point.X), static_cast<float>(point.Y));
        colony.Ants.push_back(std::move(ant));
    }
}

} // namespace

std::unique_ptr<TDrawing> BuildStartMask(const TMap& map) {
    auto mask = TDrawing::CreateOwned();
    mask->Bitmap->SetWidth(map.Background->Width / 10);
    mask->Bitmap->SetHeight(map.Background->Height / 10);
    mask->UpdateRows();
    mask->Fill(0xFFFFFFFF);
    TCanvas& canvas = *mask->Canvas;
    canvas.Font.Name = "system";
    canvas.Font.Size = 16;
    canvas.Font.Color = 0x000000;
    const int32_t textWidth = canvas.TextWidth(StartWord);
    const int32_t textHeight = canvas.TextHeight(StartWord);
    canvas.TextOut(mask->Width / 2 - textWidth / 2, mask->Height / 2 - textHeight / 2, StartWord);
    if (!HasStartPixel(*mask, map)) {
        throw std::runtime_error("start mask: the word \"Ameisen\" leaves no start point inside "
                                 "the field; the picture is too small for it");
    }
    return mask;
}

TStartPoint PickStartPoint(const TDrawing& startMask, const TMap& map) {
    const int32_t width = map.Background->Width;
    const int32_t height = map.Background->Height;
    for (;;) {
        const int32_t x = Random(width - 50) + 25;
        const int32_t y = Random(height - 60) + 25;
        if (startMask.GetPixel(x / 10, y / 10) == 0) {
            return TStartPoint{x, y};
        }
    }
}

void SpawnAnts(TColony& colony, TMap& map, TSceneryStore& scenery, const TDrawing& startMask) {
    GrowTo(colony, map, scenery, startMask, StartPopulation);
}

void ChangeAntCount(TColony& colony, TMap& map, TSceneryStore& scenery, const TDrawing& startMask,
                    int32_t count) {
    const auto keep = static_cast<size_t>(count);
    if (keep < colony.Ants.size()) {
        for (size_t i = keep; i < colony.Ants.size(); ++i) {
            map.Remove(*colony.Ants[i]);
            colony.Ants[i].reset();
        }
        colony.Ants.resize(keep);
        return;
    }
    GrowTo(colony, map, scenery, startMask, count);
}

/*
 * Puts new ants on the letters of a word and removes ants from the end of the array.
 * BuildStartMask draws the word at a tenth of the field's size and throws unless HasStartPixel
 * finds usable black. That lets PickStartPoint, which GrowColony calls for each new ant, draw
 * until it hits black.
 */
#include "colony/population.h"

#include <stdexcept>

namespace {

const char* const StartWord = "Ameisen";

} // namespace

// The bounds follow PickStartPoint's draws: in a field 800 wide, x runs from 25 to 774, so columns
// 2 to 77 are searched. A field too small for the range gives empty loops and false.
bool HasStartPixel(const TDrawing& mask, int32_t fieldWidth, int32_t fieldHeight) {
    const int32_t lastColumn = (fieldWidth - 26) / 10;
    const int32_t lastRow = (fieldHeight - 36) / 10;
    for (int32_t row = 2; row <= lastRow && row < mask.Height(); ++row) {
        for (int32_t column = 2; column <= lastColumn && column < mask.Width(); ++column) {
            if (mask.GetPixel(column, row) == 0) {
                return true;
            }
        }
    }
    return false;
}

std::unique_ptr<TDrawing> BuildStartMask(int32_t fieldWidth, int32_t fieldHeight) {
    auto mask = TDrawing::CreateOwned();
    mask->Bitmap().SetWidth(fieldWidth / 10);
    mask->Bitmap().SetHeight(fieldHeight / 10);
    mask->UpdateRows();
    mask->Fill(0xFFFFFFFF);
    TCanvas& canvas = mask->Canvas();
    canvas.Font.Name = "system";
    canvas.Font.Size = 16;
    canvas.Font.Color = 0x000000;
    const int32_t textWidth = canvas.TextWidth(StartWord);
    const int32_t textHeight = canvas.TextHeight(StartWord);
    canvas.TextOut(mask->Width() / 2 - textWidth / 2, mask->Height() / 2 - textHeight / 2,
                   StartWord);
    if (!HasStartPixel(*mask, fieldWidth, fieldHeight)) {
        throw std::runtime_error("start mask: the word \"Ameisen\" leaves no start point inside "
                                 "the field; the picture is too small for it");
    }
    return mask;
}

TStartPoint PickStartPoint(const TDrawing& startMask, const TMap& map,
                           TRandomGenerator& generator) {
    const int32_t width = map.Background().Width();
    const int32_t height = map.Background().Height();
    // Ends only if the mask has black in range, so the mask must be built for this map's size.
    for (;;) {
        const int32_t x = generator.Random(width - 50) + 25;
        const int32_t y = generator.Random(height - 60) + 25;
        if (startMask.GetPixel(x / 10, y / 10) == 0) {
            return TStartPoint{x, y};
        }
    }
}

void GrowColony(TColony& colony, TMap& map, TRandomGenerator& generator, const TDrawing& startMask,
                int32_t trailLength, size_t count) {
    colony.Ants.reserve(count);
    while (colony.Ants.size() < count) {
        const TStartPoint point = PickStartPoint(startMask, map, generator);
        // ShrinkColony leaves NextId alone, so ants made after a cut get new identities.
        auto ant = std::make_unique<THormiguita>(generator, trailLength, colony.NextId++);
        ant->SetPosition(map, static_cast<float>(point.X), static_cast<float>(point.Y));
        colony.Ants.push_back(std::move(ant));
    }
}

// Keep must not exceed the array's size, or resize would append null pointers; ChangeAntCount
// ensures this.
void ShrinkColony(TColony& colony, TMap& map, size_t keep) {
    for (size_t i = keep; i < colony.Ants.size(); ++i) {
        map.Remove(*colony.Ants[i]);
        colony.Ants[i].reset();
    }
    colony.Ants.resize(keep);
}

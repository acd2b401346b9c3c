#include "world/Map.h"

#include <cmath>

#include "platform/pictures.h"
#include "platform/resources.h"
#include "platform/rounding.h"

void TGridList::Add(TMapObject& obj) {
    obj.Index = static_cast<int32_t>(List.size());
    List.push_back(&obj);
}

void TGridList::Remove(const TMapObject& obj) {
    const auto at = static_cast<size_t>(obj.Index);
    List.erase(List.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < List.size(); ++i) {
        --List[i]->Index;
    }
}

TMap::TMap(int32_t cols, int32_t rows)
    : Grid(static_cast<size_t>(cols) * static_cast<size_t>(rows)), Cols(cols), Rows(rows) {}

void TMap::LoadBackground() {
    LoadBackground(FindResource("JPEG", "t17"));
}

void TMap::LoadBackground(std::span<const uint8_t> jpeg) {
    TBitmap picture = DecodeJpeg(jpeg);
    auto background = TDrawing::CreateOwned();
    background->Bitmap->SetWidth(picture.Width());
    background->Bitmap->SetHeight(picture.Height());
    background->Canvas->Draw(0, 0, picture);
    background->UpdateRows();

    auto frame = TDrawing::CreateOwned();
    frame->Bitmap->SetWidth(background->Width);
    frame->Bitmap->SetHeight(background->Height);
    frame->UpdateRows();

    Background = std::move(background);
    Frame = std::move(frame);
    CellW = static_cast<float>(static_cast<double>(Background->Width) / Cols);
    CellH = static_cast<float>(static_cast<double>(Background->Height) / Rows);
}

int32_t TMap::ColumnOf(float x) const {
    return Truncate(static_cast<double>(x) / static_cast<double>(CellW));
}

int32_t TMap::RowOf(float y) const {
    return Truncate(static_cast<double>(y) / static_cast<double>(CellH));
}

void TMap::Place(TMapObject& obj, float x, float y) {
    const int32_t column = ColumnOf(x);
    const int32_t row = RowOf(y);
    if (column == obj.CellX && row == obj.CellY) {
        return;
    }
    if (obj.CellX != -1) {
        Cell(obj.CellY, obj.CellX).Remove(obj);
    }
    Cell(row, column).Add(obj);
    obj.CellX = column;
    obj.CellY = row;
}

void TMap::Remove(const TMapObject& obj) {
    Cell(obj.CellY, obj.CellX).Remove(obj);
}

void TMap::ScanBlock(int32_t cx, int32_t cy, int32_t radius, TObjectList& list) const {
    for (int64_t i = static_cast<int64_t>(cy) - radius; i <= static_cast<int64_t>(cy) + radius;
         ++i) {
        if (!(0 < i && i < Rows)) {
            continue;
        }
        for (int64_t j = static_cast<int64_t>(cx) - radius; j <= static_cast<int64_t>(cx) + radius;
             ++j) {
            if (!(0 < j && j < Cols)) {
                continue;
            }
            const TObjectList& cell = Cell(static_cast<int32_t>(i), static_cast<int32_t>(j)).List;
            list.insert(list.end(), cell.begin(), cell.end());
        }
    }
}

void TMap::CollectAround(const TMapObject& obj, int32_t radius, TObjectList& list) const {
    ScanBlock(obj.CellX, obj.CellY, radius, list);
}

void TMap::CollectNear(float x, float y, int32_t radius, TObjectList& list) const {
    ScanBlock(ColumnOf(x), RowOf(y), radius, list);
}

bool TMap::InField(float x, float y) const {
    const int32_t right = Background->Width - 20;
    const int32_t bottom = Background->Height - 30;
    return x > 20.0f && x < static_cast<float>(right) && y > 20.0f &&
           y < static_cast<float>(bottom);
}

void TMap::Render() {
    Frame->CopyFrom(0, 0, *Background);
    for (const TGridList& cell : Grid) {
        for (const TMapObject* obj : cell.List) {
            obj->Draw(*Frame);
        }
    }
}

void TMap::Present(TDeviceContext* dc) {
    Frame->DC = dc;
    Frame->Present();
}

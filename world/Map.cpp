#include "world/Map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/pictures.h"
#include "platform/resources.h"
#include "platform/rounding.h"

namespace {

constexpr int32_t MinimumFieldSide = 100;

/// The least float whose cell, by Cell(x) (monotonic, non-decreasing), is Index or more, for the
/// indices 0 to Count: from a point near each boundary, stepped float by float onto it.
template <class TCellOf>
std::vector<float> CellStarts(int32_t count, float size, const TCellOf& cellOf) {
    std::vector<float> starts;
    for (int32_t index = 0; index <= count; ++index) {
        auto start = static_cast<float>(index > 0 ? index * static_cast<double>(size)
                                                  : -static_cast<double>(size));
        while (cellOf(start) >= index) {
            start = std::nextafter(start, -std::numeric_limits<float>::infinity());
        }
        while (cellOf(start) < index) {
            start = std::nextafter(start, std::numeric_limits<float>::infinity());
        }
        starts.push_back(start);
    }
    return starts;
}

} // namespace

TMap::TMap(int32_t cols, int32_t rows)
    : grid_(static_cast<size_t>(cols) * static_cast<size_t>(rows)), counts_(grid_.size()),
      windows_(cols, rows), cols_(cols), rows_(rows) {}

void TMap::LoadBackground() {
    LoadBackground(FindResource("JPEG", "t17"));
}

void TMap::LoadBackground(std::span<const uint8_t> jpeg) {
    TBitmap picture = DecodeJpeg(jpeg);
    // The ants need room to turn inside the margins of the field: 20 pixels on three sides and
    // 30 at the bottom, and a step of up to 20 pixels.
    if (picture.Width() < MinimumFieldSide || picture.Height() < MinimumFieldSide) {
        throw std::runtime_error(
            "background picture: " + std::to_string(picture.Width()) + " x " +
            std::to_string(picture.Height()) + " pixels is too small, the field needs at least " +
            std::to_string(MinimumFieldSide) + " x " + std::to_string(MinimumFieldSide));
    }
    auto background = TDrawing::CreateOwned();
    background->Bitmap().SetWidth(picture.Width());
    background->Bitmap().SetHeight(picture.Height());
    background->Canvas().Draw(0, 0, picture);
    background->UpdateRows();

    auto frame = TDrawing::CreateOwned();
    frame->Bitmap().SetWidth(background->Width());
    frame->Bitmap().SetHeight(background->Height());
    frame->UpdateRows();

    background_ = std::move(background);
    frame_ = std::move(frame);
    footprintKnown_ = false;
    cellW_ = static_cast<float>(static_cast<double>(background_->Width()) / cols_);
    cellH_ = static_cast<float>(static_cast<double>(background_->Height()) / rows_);
    columnStarts_ = CellStarts(cols_, cellW_, [this](float x) { return ColumnOf(x); });
    rowStarts_ = CellStarts(rows_, cellH_, [this](float y) { return RowOf(y); });
    fieldRight_ = static_cast<float>(background_->Width() - 20);
    fieldBottom_ = static_cast<float>(background_->Height() - 30);
}

int32_t TMap::ColumnOf(float x) const {
    return Truncate(static_cast<double>(x) / static_cast<double>(cellW_));
}

int32_t TMap::RowOf(float y) const {
    return Truncate(static_cast<double>(y) / static_cast<double>(cellH_));
}

void TMap::Refile(TMapObject& object, float x, float y, const TEntryFacts& facts) {
    const bool stays = InCell(x, y, object.cellX_, object.cellY_);
    const int32_t column = stays ? object.cellX_ : ColumnOf(x);
    const int32_t row = stays ? object.cellY_ : RowOf(y);
    if (column == object.cellX_ && row == object.cellY_) {
        const size_t cell = CellIndex(row, column);
        if (object.filedTag_ != facts.Tag) {
            --counts_[cell].Of(object.filedTag_);
            ++counts_[cell].Of(facts.Tag);
            windows_.Add(row, column, object.filedTag_, -1);
            windows_.Add(row, column, facts.Tag, 1);
            object.filedTag_ = facts.Tag;
        }
        grid_[cell].Update(static_cast<size_t>(object.index_), facts);
        return;
    }
    const bool filed = object.cellX_ != -1;
    const int32_t fromColumn = object.cellX_;
    const int32_t fromRow = object.cellY_;
    const TEntryTag fromTag = object.filedTag_;
    if (filed) {
        TakeOut(object);
    }
    object.cellX_ = column;
    object.cellY_ = row;
    FileIn(object, facts);
    if (filed && fromTag == facts.Tag) {
        windows_.Move(fromRow, fromColumn, row, column, facts.Tag);
        return;
    }
    if (filed) {
        windows_.Add(fromRow, fromColumn, fromTag, -1);
    }
    windows_.Add(row, column, facts.Tag, 1);
}

void TMap::FileIn(TMapObject& object, const TEntryFacts& facts) {
    const size_t cell = CellIndex(object.cellY_, object.cellX_);
    // The pool is stocked for twice the entries whenever they outnumber what it was stocked for
    // (while objects are made, never while they only move), so that crowds allocate nothing.
    ++entries_;
    if (entries_ > reservedFor_) {
        reservedFor_ = std::max(entries_, 2 * reservedFor_);
        pool_.Reserve(reservedFor_);
    }
    grid_[cell].Add(object, facts, pool_);
    ++counts_[cell].Of(facts.Tag);
    object.filedTag_ = facts.Tag;
}

void TMap::TakeOut(const TMapObject& object) {
    const size_t cell = CellIndex(object.cellY_, object.cellX_);
    --counts_[cell].Of(object.filedTag_);
    grid_[cell].Remove(object, pool_);
    --entries_;
}

void TMap::Place(TMapObject& object, float x, float y) {
    Place(object, x, y, TEntryFacts{.X = x, .Y = y});
}

void TMap::Remove(const TMapObject& object) {
    TakeOut(object);
    windows_.Add(object.cellY_, object.cellX_, object.filedTag_, -1);
}

void TMap::ScanBlock(int32_t cx, int32_t cy, int32_t radius, TObjectList& list) const {
    // The rows cy - r .. cy + r and columns cx - r .. cx + r, cut to those above 0 and inside the
    // grid (row 0 and column 0 are never scanned); empty for a negative radius.
    const int64_t top = std::max<int64_t>(int64_t{cy} - radius, 1);
    const int64_t bottom = std::min<int64_t>(int64_t{cy} + radius, int64_t{rows_} - 1);
    const int64_t left = std::max<int64_t>(int64_t{cx} - radius, 1);
    const int64_t right = std::min<int64_t>(int64_t{cx} + radius, int64_t{cols_} - 1);
    if (top > bottom || left > right) {
        return;
    }
    for (int64_t i = top; i <= bottom; ++i) {
        for (int64_t j = left; j <= right; ++j) {
            const TObjectSpan cell = Cell(static_cast<int32_t>(i), static_cast<int32_t>(j)).List();
            list.insert(list.end(), cell.begin(), cell.end());
        }
    }
}

void TMap::CollectAround(const TMapObject& object, int32_t radius, TObjectList& list) const {
    ScanBlock(object.cellX_, object.cellY_, radius, list);
}

void TMap::CollectNear(float x, float y, int32_t radius, TObjectList& list) const {
    ScanBlock(ColumnOf(x), RowOf(y), radius, list);
}

void TMap::Render() {
    if (footprintKnown_) {
        footprint_.Restore(*frame_, *background_);
    } else {
        frame_->CopyFrom(0, 0, *background_);
    }
    footprint_.Clear();
    // Each object is drawn only once the walk has found a few more, whose memory is fetched
    // meanwhile; the objects are still drawn one at a time in grid order.
    constexpr size_t listsAhead = 16;
    constexpr size_t drawBehind = 8;
    std::array<const TMapObject*, drawBehind> waiting{};
    size_t found = 0;
    const size_t cells = grid_.size();
    for (size_t i = 0; i < cells; ++i) {
        if (i + listsAhead < cells) {
            __builtin_prefetch(grid_[i + listsAhead].List().data());
        }
        for (const TMapObject* object : grid_[i].List()) {
            // An ant keeps what Draw reads in its first cache line; the few other objects
            // fetch the rest as they draw.
            __builtin_prefetch(object);
            const TMapObject*& slot = waiting[found % drawBehind];
            if (found >= drawBehind) {
                slot->DrawCovering(*frame_, footprint_);
            }
            slot = object;
            ++found;
        }
    }
    for (size_t k = found > drawBehind ? found - drawBehind : 0; k < found; ++k) {
        waiting[k % drawBehind]->DrawCovering(*frame_, footprint_);
    }
    footprintKnown_ = true;
}

void TMap::Present(TDeviceContext* dc) {
    frame_->SetDC(dc);
    frame_->Present();
}

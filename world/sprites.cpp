/*
 * Builds a shared, read-only set in which a picture and its run mask have the same index; Load
 * decodes the resources and leaves the masks to Of.
 */
#include "world/sprites.h"

#include "platform/pictures.h"
#include "platform/resources.h"

std::shared_ptr<const TSpriteSet> TSpriteSet::Load() {
    std::vector<std::unique_ptr<TDrawing>> pictures;
    // Resource 11 becomes index 0, resource 17 index 6.
    for (int32_t id = 11; id <= 17; ++id) {
        auto sprite = TDrawing::CreateOwned();
        sprite->Bitmap() = DecodePng(FindBitmapResource(id));
        sprite->UpdateRows();
        pictures.push_back(std::move(sprite));
    }
    return Of(std::move(pictures));
}

std::shared_ptr<const TSpriteSet> TSpriteSet::Of(std::vector<std::unique_ptr<TDrawing>> pictures) {
    std::shared_ptr<TSpriteSet> set(new TSpriteSet());
    for (auto& sprite : pictures) {
        TCoordsArray mask;
        // The mask comes first because the move below empties sprite.
        sprite->BuildMask(0, mask);
        set->sprites_.push_back(std::move(sprite));
        set->masks_.push_back(std::move(mask));
    }
    return set;
}

/*
 * Keeps owned scenery in a gapless vector; each object records its slot, so removal needs no
 * search.
 */
#include "world/scenery_store.h"

void TSceneryStore::Adopt(std::unique_ptr<TScenery> object, int32_t id) {
    object->id_ = id;
    object->storeSlot_ = items_.size();
    items_.push_back(std::move(object));
}

void TSceneryStore::RemoveForGood(TMap& map, TScenery& object) {
    map.Remove(object);
    const size_t slot = object.storeSlot_;
    if (slot != items_.size() - 1) {
        // This assignment already destroys the removed object.
        items_[slot] = std::move(items_.back());
        items_[slot]->storeSlot_ = slot;
    }
    items_.pop_back();
}

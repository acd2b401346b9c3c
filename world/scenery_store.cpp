#include "world/scenery_store.h"

void TSceneryStore::Adopt(std::unique_ptr<TScenery> object) {
    object->Id = nextId_++;
    object->StoreSlot = items_.size();
    items_.push_back(std::move(object));
}

void TSceneryStore::Free(TScenery& object) {
    const size_t slot = object.StoreSlot;
    if (slot != items_.size() - 1) {
        items_[slot] = std::move(items_.back());
        items_[slot]->StoreSlot = slot;
    }
    items_.pop_back();
}

void TSceneryStore::Clear() {
    items_.clear();
}

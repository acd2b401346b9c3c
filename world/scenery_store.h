#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "world/Map.h"
#include "world/scenery.h"

// Owns every scenery object from its creation until it is taken off the map for good (by the
// remove tool, or by the ant that takes the last of a food source).
class TSceneryStore {
public:
    /// Creates an object of class T with these constructor arguments (it makes its creation
    /// draws) and gives it the next Id.
    template <class T, class... TArguments> T& Create(TArguments&&... arguments) {
        auto object = std::make_unique<T>(std::forward<TArguments>(arguments)...);
        T& result = *object;
        Adopt(std::move(object), nextId_++);
        return result;
    }
    /// Creates an object as it was in another store, with the Id it had there; the caller keeps
    /// every Id below Created (SetCreated) and gives none twice.
    template <class T, class... TArguments> T& Restore(int32_t id, TArguments&&... arguments) {
        auto object = std::make_unique<T>(std::forward<TArguments>(arguments)...);
        T& result = *object;
        Adopt(std::move(object), id);
        return result;
    }
    /// The Id the next created object gets, as in the store that is restored.
    void SetCreated(int32_t created) { nextId_ = created; }
    /// Takes an object of this store out of its cell on the map and destroys it.
    void RemoveForGood(TMap& map, TScenery& object);
    size_t Count() const { return items_.size(); }
    /// The scenery objects created so far, freed ones included.
    int32_t Created() const { return nextId_; }
    /// Whether Object is one of the objects this store holds, in the slot it records.
    bool Holds(const TScenery& object) const {
        return object.storeSlot_ < items_.size() && items_[object.storeSlot_].get() == &object;
    }

private:
    void Adopt(std::unique_ptr<TScenery> object, int32_t id);

    std::vector<std::unique_ptr<TScenery>> items_;
    int32_t nextId_ = 0;
};

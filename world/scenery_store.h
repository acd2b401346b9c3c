#pragma once

#include <memory>
#include <vector>

#include "world/scenery.h"

// Owns every scenery object from its creation until whoever takes it off the map for good
// (the remove tool, or the ant that takes the last of a food source) frees it.
class TSceneryStore {
public:
    /// Creates an object of class T (which makes its creation draws) with the next Id.
    template <class T> T& Create() {
        auto object = std::make_unique<T>();
        T& result = *object;
        Adopt(std::move(object));
        return result;
    }
    /// Destroys an object of this store; the caller has taken it off the map first.
    void Free(TScenery& object);
    /// Destroys every object.
    void Clear();
    size_t Count() const { return items_.size(); }
    /// The scenery objects created so far, freed ones included.
    int32_t Created() const { return nextId_; }

private:
    void Adopt(std::unique_ptr<TScenery> object);

    std::vector<std::unique_ptr<TScenery>> items_;
    int32_t nextId_ = 0;
};

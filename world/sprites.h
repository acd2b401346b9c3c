#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "geometry/pxDrawing.h"

// The obstacle pictures, from the bitmap resources 11 to 17, each with its run mask (key colour 0:
// pure black is transparent). Loaded once, then only read, so one set serves every world of the
// process, on any thread.
class TSpriteSet {
public:
    /// Loads the seven sprites with their masks; throws std::runtime_error when one is broken.
    static std::shared_ptr<const TSpriteSet> Load();
    /// A set of these pictures, each with its mask worked out.
    static std::shared_ptr<const TSpriteSet> Of(std::vector<std::unique_ptr<TDrawing>> pictures);

    size_t Count() const { return sprites_.size(); }
    const TDrawing& Sprite(size_t index) const { return *sprites_[index]; }
    const TCoordsArray& Mask(size_t index) const { return masks_[index]; }

private:
    TSpriteSet() = default;

    std::vector<std::unique_ptr<TDrawing>> sprites_;
    std::vector<TCoordsArray> masks_;
};

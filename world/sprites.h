#pragma once

#include <memory>
#include <vector>

#include "geometry/pxDrawing.h"

// The obstacle pictures, loaded once at start-up from the bitmap resources 11 to 17, and the
// run mask of each (key colour 0: pure black is transparent).
extern std::vector<std::unique_ptr<TDrawing>> ObstacleSprites;
extern std::vector<TCoordsArray> ObstacleMasks;

/// Loads the seven sprites with their masks; throws std::runtime_error when one is broken.
void LoadObstacleSprites();
/// Empties the masks, then releases every sprite.
void ReleaseObstacleSprites();

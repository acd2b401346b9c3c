#include "world/sprites.h"

#include "platform/pictures.h"
#include "platform/resources.h"

std::vector<std::unique_ptr<TDrawing>> ObstacleSprites;
std::vector<TCoordsArray> ObstacleMasks;

void LoadObstacleSprites() {
    for (int32_t id = 11; id <= 17; ++id) {
        auto sprite = TDrawing::CreateOwned();
        *sprite->Bitmap = DecodeBmp(FindBitmapResource(id));
        sprite->UpdateRows();
        TCoordsArray mask;
        sprite->BuildMask(0, mask);
        ObstacleSprites.push_back(std::move(sprite));
        ObstacleMasks.push_back(std::move(mask));
    }
}

void ReleaseObstacleSprites() {
    ObstacleMasks.clear();
    ObstacleSprites.clear();
}

/*
 * Writes a world and a start mask as text. FormatState puts out the header, tick, seed and
 * settings itself, then hands AppendAnt and AppendScenery to AppendColonyLines, which calls them
 * for each ant and scenery object and adds the cells. Both format functions only read what they
 * are given and return the finished text.
 */
#include "app/state_dump.h"

#include "app/state_line_writers.h"
#include "colony/hormiguita.h"
#include "colony/world.h"
#include "world/scenery.h"

namespace {

void AppendAnt(std::string& out, const THormiguita& ant) {
    out += "ant";
    AppendField(out, ant.Id);
    AppendShownField(out, ant.Position.X);
    AppendShownField(out, ant.Position.Y);
    AppendShownField(out, ant.Direction.X);
    AppendShownField(out, ant.Direction.Y);
    AppendField(out, static_cast<int64_t>(ant.State));
    AppendField(out, static_cast<int64_t>(ant.Mode));
    AppendField(out, int64_t{ant.RestTicks});
    AppendField(out, int64_t{ant.LoadTicks});
    AppendField(out, ant.Counter);
    AppendField(out, ant.BestCounter);
    AppendField(out, ant.Partner);
    AppendField(out, ant.LastPartner);
    const size_t length = ant.Trail.size();
    for (size_t i = 0; i < length; ++i) {
        // The trail is a ring that starts at TrailHead: with 4 points and the head at 3, the order
        // is 3, 0, 1, 2. An empty trail skips the loop, and with it a division by zero.
        const TVector3& point = ant.Trail[(ant.TrailHead + i) % length];
        AppendShownField(out, point.X);
        AppendShownField(out, point.Y);
    }
    out += '\n';
}

/// One object line; Scenery is an obstacle, a food source or a nest.
void AppendScenery(std::string& out, const TScenery& scenery) {
    out += SceneryWord(scenery.Kind());
    AppendField(out, int64_t{scenery.Id()});
    AppendShownField(out, scenery.Position.X);
    AppendShownField(out, scenery.Position.Y);
    if (scenery.Kind() == TObjectKind::Obstacle) {
        // The kind has just been tested, so the cast is valid. A nest's line ends after its
        // position.
        AppendField(out, int64_t{static_cast<const TObstaculo&>(scenery).SpriteIndex()});
    } else if (scenery.Kind() == TObjectKind::Food) {
        AppendShownField(out, scenery.Radius);
    }
    out += '\n';
}

} // namespace

std::string FormatState(const TWorld& world) {
    std::string out = "wuselgarten-state 1\ntick";
    AppendField(out, static_cast<int64_t>(world.TickCount()));
    out += "\nseed";
    AppendField(out, int64_t{world.Generator().RandSeed()});
    out += "\nsettings";
    AppendShownField(out, world.Settings().Randomness);
    AppendShownField(out, world.Settings().Speed);
    out += '\n';
    AppendColonyLines(out, world, AppendAnt, AppendScenery);
    return out;
}

std::string FormatMask(const TDrawing& mask) {
    std::string out = "P1\n";
    AppendWholeNumber(out, mask.Width());
    AppendField(out, int64_t{mask.Height()});
    out += '\n';
    for (int32_t y = 0; y < mask.Height(); ++y) {
        for (int32_t x = 0; x < mask.Width(); ++x) {
            // In the plain PBM format 1 stands for black, the reverse of the pixel value 0.
            out += mask.GetPixel(x, y) == 0 ? '1' : '0';
        }
        out += '\n';
    }
    return out;
}

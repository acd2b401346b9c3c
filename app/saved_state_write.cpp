/*
 * Writes a garden as lines of text that hold what RestoreGarden needs to build it again.
 * FormatSavedState puts the single lines first, from the field to the counts, then the ants and
 * scenery, the mask and a closing "end". The helpers all append to one string, and the order of
 * their calls is the order of the fields, so it cannot change without the side that reads them.
 */
#include <cstdio>

#include "app/saved_state.h"
#include "app/state_line_writers.h"
#include "colony/hormiguita.h"
#include "colony/world.h"
#include "world/scenery.h"

namespace {

void AppendPoint(std::string& out, const TVector3& point) {
    AppendExactField(out, point.X);
    AppendExactField(out, point.Y);
}

/// The text in double quotes: a quote and a backslash escaped with a backslash, the control
/// bytes as \xHH, every other byte as it is.
void AppendQuoted(std::string& out, const std::string& text) {
    // The blank parts the text from the field before it. An empty text still leaves its two quotes
    // and so keeps its place on the line.
    out += " \"";
    for (const char c : text) {
        // Where char is signed, a byte such as 0xe9 would be negative and would pass for a control
        // byte in the test below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            // Room for four characters and the closing zero: a tab becomes \x09.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendAnt(std::string& out, const THormiguita& ant) {
    out += "ant";
    AppendField(out, ant.Id);
    AppendPoint(out, ant.Position);
    AppendPoint(out, ant.Direction);
    // State and Mode go out as their numbers, so renumbering those enumerations would change what
    // an already saved state means.
    AppendField(out, int64_t{static_cast<int32_t>(ant.State)});
    AppendField(out, int64_t{static_cast<int32_t>(ant.Mode)});
    AppendField(out, int64_t{ant.RestTicks});
    AppendField(out, int64_t{ant.LoadTicks});
    AppendField(out, ant.Counter);
    AppendField(out, ant.BestCounter);
    AppendField(out, ant.Partner);
    AppendField(out, ant.LastPartner);
    // The points follow in the order they are stored, not from the head on, so the head has to be
    // saved too. The number of points stands before them and tells where the trail ends.
    AppendField(out, static_cast<uint64_t>(ant.TrailHead));
    AppendField(out, static_cast<uint64_t>(ant.Trail.size()));
    for (const TVector3& point : ant.Trail) {
        AppendPoint(out, point);
    }
    out += '\n';
}

/// One object line; Scenery is an obstacle, a food source or a nest.
void AppendScenery(std::string& out, const TScenery& scenery) {
    const TObjectKind kind = scenery.Kind();
    out += SceneryWord(kind);
    AppendField(out, int64_t{scenery.Id()});
    AppendPoint(out, scenery.Position);
    // The extra field has a different place for each kind: an obstacle has its sprite before the
    // radius, food and nests have their count after it.
    if (scenery.Kind() == TObjectKind::Obstacle) {
        AppendField(out, int64_t{static_cast<const TObstaculo&>(scenery).SpriteIndex()});
    }
    AppendExactField(out, scenery.Radius);
    if (kind == TObjectKind::Food) {
        AppendField(out, static_cast<const TComida&>(scenery).Bites);
    } else if (kind == TObjectKind::Nest) {
        AppendField(out, static_cast<const TCueva&>(scenery).Deliveries);
    }
    out += '\n';
}

// Leaves its line open for the caller to end. The order of CountFields is the order on the line.
void AppendCounts(std::string& out, const TColonyCounts& counts) {
    out += "\ncounts";
    for (const auto field : CountFields()) {
        AppendField(out, counts.*field);
    }
}

void AppendMask(std::string& out, const TDrawing& mask) {
    out += "mask";
    AppendField(out, int64_t{mask.Width()});
    AppendField(out, int64_t{mask.Height()});
    out += '\n';
    for (int32_t y = 0; y < mask.Height(); ++y) {
        out += "row";
        // Each pass writes one run of equal pixels and goes on at its end, hence no step in the
        // loop head. The values 0 0 0 255 255 become " 0*3 ff*2": the value in hex, the length in
        // decimal.
        for (int32_t x = 0; x < mask.Width();) {
            const TPixel pixel = mask.GetPixel(x, y);
            int32_t end = x + 1;
            while (end < mask.Width() && mask.GetPixel(end, y) == pixel) {
                ++end;
            }
            // A run needs at most 21 bytes: a blank, 8 hex digits, the star, 10 digits and the
            // closing zero.
            char run[32];
            std::snprintf(run, sizeof run, " %x*%d", pixel, end - x);
            out += run;
            x = end;
        }
        out += '\n';
    }
}

} // namespace

// Up to the counts, each section starts with the line break that ends the one before it; after
// that the helpers end their own lines.
std::string FormatSavedState(const TGarden& garden) {
    const TWorld& world = garden.World();
    const TMap& map = world.Map();
    const TColonySettings& settings = world.Settings();
    std::string out = SavedStateHeader;
    out += "\nfield";
    AppendField(out, int64_t{map.Background().Width()});
    AppendField(out, int64_t{map.Background().Height()});
    AppendField(out, int64_t{map.Cols()});
    AppendField(out, int64_t{map.Rows()});
    out += "\ntick";
    AppendField(out, world.TickCount());
    out += "\nseed";
    AppendField(out, int64_t{world.Generator().RandSeed()});
    out += "\nsettings";
    AppendExactField(out, settings.Randomness);
    AppendExactField(out, settings.Speed);
    AppendExactField(out, settings.MeetRange);
    AppendExactField(out, settings.ContactRange);
    AppendField(out, int64_t{settings.MeetPause});
    AppendField(out, int64_t{settings.SearchRadius});
    AppendField(out, int64_t{settings.TrailLength});
    out += "\npanel";
    AppendQuoted(out, garden.PanelTexts().AntCount);
    AppendQuoted(out, garden.PanelTexts().Randomness);
    AppendQuoted(out, garden.PanelTexts().Speed);
    out += "\nnext-ant";
    AppendField(out, world.Colony().NextId);
    out += "\nnext-object";
    AppendField(out, int64_t{world.Scenery().Created()});
    AppendCounts(out, world.Counts());
    out += '\n';
    // Calls back AppendAnt and AppendScenery for the single lines.
    AppendColonyLines(out, world, AppendAnt, AppendScenery);
    AppendMask(out, world.StartMask());
    out += "end\n";
    return out;
}

/*
 * Builds a new world from an already parsed state and returns it as a garden, or throws
 * TSavedStateError with the line of the value that does not fit. Ants and scenery are created
 * first, without a cell on the map, and noted by identity in two tables; FileCells then looks them
 * up there and places them in the saved order. The tables hold plain pointers, so the world that
 * owns the objects has to outlive them.
 */
#include <string>
#include <unordered_map>

#include "app/saved_state.h"
#include "colony/hormiguita.h"
#include "colony/population.h"
#include "colony/world.h"
#include "platform/float_text.h"
#include "world/scenery.h"

namespace {

/// A new source gets 5 plus 10 times a draw below 1, at most 15 as a float, and only shrinks.
constexpr float LargestFood = 15.0f;

[[noreturn]] void Fail(int64_t line, const std::string& message) {
    throw TSavedStateError(line, message);
}

/// A float as the state writes it, whatever the locale.
std::string FloatText(float value) {
    return ShortestText(value);
}

std::string PointText(const TVector3& point) {
    return "(" + FloatText(point.X) + ", " + FloatText(point.Y) + ")";
}

// Has to pass before anything else is restored: the positions, cells and mask of the state have a
// meaning only on a field and a grid of the same size.
void CheckField(const TSavedState& state, const TMap& map) {
    const TDrawing& background = map.Background();
    if (state.FieldWidth != background.Width() || state.FieldHeight != background.Height()) {
        Fail(state.FieldLine,
             "the state was saved on a field of " + std::to_string(state.FieldWidth) + " x " +
                 std::to_string(state.FieldHeight) + " pixels, this one has " +
                 std::to_string(background.Width()) + " x " + std::to_string(background.Height()));
    }
    if (state.GridCols != map.Cols() || state.GridRows != map.Rows()) {
        Fail(state.FieldLine, "the state was saved on a grid of " + std::to_string(state.GridCols) +
                                  " x " + std::to_string(state.GridRows) +
                                  " cells, this program's has " + std::to_string(map.Cols()) +
                                  " x " + std::to_string(map.Rows()));
    }
}

// The mask has one pixel for ten field pixels each way, rounded down: a field of 805 x 600 needs a
// mask of 80 x 60.
std::unique_ptr<TDrawing> RestoreMask(const TSavedMask& saved, const TMap& map) {
    const int32_t width = map.Background().Width();
    const int32_t height = map.Background().Height();
    if (saved.Width != width / 10 || saved.Height != height / 10) {
        Fail(saved.Line, "the start mask of a field of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels is " + std::to_string(width / 10) +
                             " x " + std::to_string(height / 10));
    }
    auto mask = TDrawing::CreateOwned();
    mask->Bitmap().SetSize(saved.Width, saved.Height);
    // Stands between SetSize and the first SetPixel, so that the rows match the new size when
    // pixels are written.
    mask->UpdateRows();
    for (int32_t y = 0; y < saved.Height; ++y) {
        for (int32_t x = 0; x < saved.Width; ++x) {
            // Pixels lie row by row: in a mask 80 wide, x = 3 in row 2 is number 2 * 80 + 3 = 163.
            // The cast makes the product a size_t instead of an int32_t.
            mask->SetPixel(x, y, saved.Pixels[static_cast<size_t>(y) * saved.Width + x]);
        }
    }
    if (!HasStartPixel(*mask, width, height)) {
        Fail(saved.Line, "the start mask has no black pixel where new ants could start");
    }
    return mask;
}

// Hands the ants to the colony in the state's order and notes them for FileCells. None of them is
// on the map yet when this returns.
void RestoreAnts(const TSavedState& state, TWorld& world,
                 std::unordered_map<int64_t, TMapObject*>& ants) {
    const TMap& map = world.Map();
    const auto width = static_cast<float>(map.Background().Width());
    const auto height = static_cast<float>(map.Background().Height());
    for (const TSavedAnt& saved : state.Ants) {
        const TAntRecord& record = saved.Ant;
        if (!map.InField(record.Position.X, record.Position.Y)) {
            Fail(saved.Line, "ant " + std::to_string(record.Id) + " stands outside the field at " +
                                 PointText(record.Position));
        }
        for (const TVector3& point : record.Trail) {
            // Both edges count as inside, so X = 800 passes on a field 800 wide. Written as a
            // negated "all hold", the test also refuses NaN, for which each comparison is false.
            if (!(point.X >= 0.0f && point.X <= width && point.Y >= 0.0f && point.Y <= height)) {
                Fail(saved.Line, "a trail point of ant " + std::to_string(record.Id) +
                                     " lies outside the picture at " + PointText(point));
            }
        }
        auto ant = std::make_unique<THormiguita>(record);
        // Taken before the move, and still good when the list grows, since only the owning
        // pointers move and not the ants.
        ants[record.Id] = ant.get();
        world.Colony().Ants.push_back(std::move(ant));
    }
    // Comes from the state and not from the highest identity seen, so that numbering goes on as in
    // the saved run.
    world.Colony().NextId = state.NextAnt;
}

// Creates the object under its saved identity but leaves the position to RestoreObjects. Only food
// takes its radius from the state; a kind that is neither obstacle nor food is restored as a nest.
TScenery& RestoreObject(const TSavedObject& saved, TWorld& world) {
    TSceneryStore& store = world.Scenery();
    if (saved.Kind == TObjectKind::Obstacle) {
        // The cast would turn a negative number into a huge one, so this single comparison covers
        // both ends.
        if (static_cast<size_t>(saved.Sprite) >= world.Sprites().Count()) {
            Fail(saved.Line, "sprite " + std::to_string(saved.Sprite) + " does not exist (0 to " +
                                 std::to_string(world.Sprites().Count() - 1) + ")");
        }
        return store.Restore<TObstaculo>(saved.Id, world.Sprites(), saved.Sprite);
    }
    if (saved.Kind == TObjectKind::Food) {
        if (!(saved.Radius > 0.0f && saved.Radius <= LargestFood)) {
            Fail(saved.Line,
                 "a food source's radius must be above 0 and at most " + FloatText(LargestFood));
        }
        auto& food = store.Restore<TComida>(saved.Id, saved.Radius);
        // The one saved count means bites for food and deliveries for a nest.
        food.Bites = saved.Count;
        return food;
    }
    auto& nest = store.Restore<TCueva>(saved.Id);
    nest.Deliveries = saved.Count;
    return nest;
}

void RestoreObjects(const TSavedState& state, TWorld& world,
                    std::unordered_map<int64_t, TMapObject*>& objects) {
    for (const TSavedObject& saved : state.Objects) {
        if (!world.Map().InField(saved.Position.X, saved.Position.Y)) {
            Fail(saved.Line, "object " + std::to_string(saved.Id) +
                                 " stands outside the field at " + PointText(saved.Position));
        }
        TScenery& object = RestoreObject(saved, world);
        // Obstacles and nests have the radius of their kind; a different one would draw them
        // where they do not fit.
        if (object.Radius != saved.Radius) {
            Fail(saved.Line, "this kind of object has the radius " + FloatText(object.Radius));
        }
        object.SetPosition(saved.Position.X, saved.Position.Y);
        objects[saved.Id] = &object;
    }
    // Set after the loop, so that the saved count is the one that stands once the objects have
    // been restored.
    world.Scenery().SetCreated(state.NextObject);
}

// The casts rely on Kind: what does not call itself an ant is taken for scenery.
const TVector3& PositionOf(const TMapObject& object) {
    return object.Kind() == TObjectKind::Ant ? static_cast<const THormiguita&>(object).Position
                                             : static_cast<const TScenery&>(object).Position;
}

/// Files every object in the cell that lists it, in the lists' order, where its position must
/// put it.
void FileCells(const TSavedState& state, TWorld& world,
               const std::unordered_map<int64_t, TMapObject*>& ants,
               const std::unordered_map<int64_t, TMapObject*>& objects) {
    TMap& map = world.Map();
    for (const TSavedCell& cell : state.Cells) {
        for (const TSavedEntry& entry : cell.Entries) {
            // Ants and objects are numbered by separate counters, so the flag must pick the table.
            // An identity that was not restored makes at() throw std::out_of_range.
            TMapObject& object = *(entry.Ant ? ants : objects).at(entry.Id);
            const TVector3& position = PositionOf(object);
            const int32_t row = map.RowOf(position.Y);
            const int32_t column = map.ColumnOf(position.X);
            // The cell is worked out again from the position, so that a saved list cannot put an
            // object where its position does not belong.
            if (row != cell.Row || column != cell.Column) {
                Fail(cell.Line, std::string(entry.Ant ? "ant " : "object ") +
                                    std::to_string(entry.Id) + " stands in cell " +
                                    std::to_string(row) + " " + std::to_string(column) +
                                    ", not in this one");
            }
            if (entry.Ant) {
                // Ants are filed together with their facts. The cast holds because the ants table
                // has nothing but THormiguita in it.
                map.Place(object, position.X, position.Y,
                          static_cast<const THormiguita&>(object).Facts());
            } else {
                map.Place(object, position.X, position.Y);
            }
        }
    }
}

} // namespace

// Sprites and background come from Start, the seed from the state; the seed in Start is not used.
// If a step throws, the half-built world is freed with its unique_ptr and no garden comes out.
TGarden RestoreGarden(const TSavedState& state, const TWorldStart& start) {
    auto world = std::make_unique<TWorld>(
        TWorldStart{.Sprites = start.Sprites, .Background = start.Background, .Seed = state.Seed});
    CheckField(state, world->Map());
    world->Settings() = state.Settings;
    world->SetTickCount(state.Tick);
    world->Counts() = state.Counts;
    std::unordered_map<int64_t, TMapObject*> ants;
    RestoreAnts(state, *world, ants);
    std::unordered_map<int64_t, TMapObject*> objects;
    RestoreObjects(state, *world, objects);
    FileCells(state, *world, ants, objects);
    world->SetStartMask(RestoreMask(state.Mask, world->Map()));
    world->Map().Render();
    return TGarden(std::move(world), state.Panel);
}

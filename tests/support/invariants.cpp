/*
 * Checks a world from two sides, through the colony's ant array and through the map's grid, and
 * collects a message for each disagreement. The array pass records its ant pointers first, because
 * the grid pass looks filed ants up among them. The grid pass also counts the scenery it meets,
 * and that count is compared with the store's at the end. A broken rule adds a message and the
 * checks go on, with an early return or skip only where the rest would have nothing valid to test
 * or would count an object twice.
 */
#include "support/invariants.h"

#include <cmath>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "colony/hormiguita.h"
#include "world/scenery.h"

namespace {

/// Where an object was found in the grid.
struct TGridPlace {
    int32_t Column = 0;
    int32_t Row = 0;
    int32_t Index = 0;
};

// Good for one Run only: the ant set, the scenery count and the messages build up and are not
// cleared, so a second Run would count the scenery twice. It keeps references into the world,
// which must outlive it.
class TChecker {
public:
    explicit TChecker(const TWorld& world)
        : map_(world.Map()), colony_(world.Colony()), scenery_(world.Scenery()) {}

    std::vector<std::string> Run() {
        // Has to come before ScanTheGrid, which would otherwise report every filed ant as absent
        // from the array.
        IndexTheArray();
        for (size_t entry = 0; entry < colony_.Ants.size(); ++entry) {
            // Null entries already have their message from IndexTheArray.
            if (colony_.Ants[entry]) {
                CheckAnt(*colony_.Ants[entry], entry);
            }
        }
        ScanTheGrid();
        // CheckEntry asks the store about each filed scenery object, and this covers the other
        // direction: with 5 objects in the store and 4 filed, one stored object is in no cell.
        if (filedScenery_ != scenery_.Count()) {
            Report() << "the store holds " << scenery_.Count() << " scenery objects but "
                     << filedScenery_ << " are filed";
        }
        std::vector<std::string> messages;
        messages.reserve(messages_.size());
        for (const std::ostringstream& text : messages_) {
            messages.push_back(text.str());
        }
        return messages;
    }

private:
    /// Starts a new message; the caller streams its text at once.
    std::ostringstream& Report() { return messages_.emplace_back(); }

    // The casts rely on Kind naming the object's real class. A kind outside the four leaves the
    // text empty.
    static std::string Describe(const TMapObject& object) {
        std::ostringstream text;
        switch (object.Kind()) {
        case TObjectKind::Ant:
            text << "ant " << static_cast<const THormiguita&>(object).Id;
            break;
        case TObjectKind::Obstacle:
            text << "obstacle " << static_cast<const TScenery&>(object).Id();
            break;
        case TObjectKind::Food:
            text << "food " << static_cast<const TScenery&>(object).Id();
            break;
        case TObjectKind::Nest:
            text << "nest " << static_cast<const TScenery&>(object).Id();
            break;
        }
        return text.str();
    }

    // Takes the column first, the reverse of map_.Cell, which takes the row first.
    static std::string Cell(int32_t column, int32_t row) {
        return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
    }

    void IndexTheArray() {
        for (size_t entry = 0; entry < colony_.Ants.size(); ++entry) {
            const THormiguita* ant = colony_.Ants[entry].get();
            if (ant == nullptr) {
                Report() << "ant array entry " << entry << " is null";
                continue;
            }
            antEntries_.insert(ant);
        }
    }

    void CheckAnt(const THormiguita& ant, size_t entry) {
        // The entry number tells two ants apart in the messages even if they carry the same Id.
        const std::string name =
            "ant " + std::to_string(ant.Id) + " (entry " + std::to_string(entry) + "): ";
        const TVector3& p = ant.Position;
        if (!map_.InField(p.X, p.Y)) {
            Report() << name << "position (" << p.X << ", " << p.Y << ") outside the field";
        }
        // An exact comparison: -0 passes, while NaN differs from 0 and is reported.
        if (p.Z != 0.0f) {
            Report() << name << "position has z " << p.Z;
        }
        CheckHeading(ant, name);
        // The head is an index into the trail, so a trail of 8 entries allows heads 0 to 7. An
        // empty trail has no valid head and gets just the one message.
        if (ant.Trail.empty()) {
            Report() << name << "trail is empty";
        } else if (ant.TrailHead >= ant.Trail.size()) {
            Report() << name << "trail head " << ant.TrailHead << " beyond its " << ant.Trail.size()
                     << " entries";
        }
        // An enum can hold a number that none of its names has, for instance after a bad read, so
        // the message prints the number.
        if (ant.State != TAntState::Walking && ant.State != TAntState::Resting &&
            ant.State != TAntState::Loading) {
            Report() << name << "unknown state " << static_cast<int32_t>(ant.State);
        }
        if (ant.Mode != TAntMode::Homeward && ant.Mode != TAntMode::Outward) {
            Report() << name << "unknown mode " << static_cast<int32_t>(ant.Mode);
        }
        if (ant.Counter < 0) {
            Report() << name << "negative counter " << ant.Counter;
        }
        if (ant.BestCounter < 0) {
            Report() << name << "negative best counter " << ant.BestCounter;
        }
        CheckFiling(ant, name);
    }

    void CheckHeading(const THormiguita& ant, const std::string& name) {
        const TVector3& d = ant.Direction;
        if (!std::isfinite(d.X) || !std::isfinite(d.Y) || !std::isfinite(d.Z)) {
            Report() << name << "heading (" << d.X << ", " << d.Y << ", " << d.Z
                     << ") is not finite";
            // The length of such a heading would be NaN or infinite and only add a second message
            // for the same fault.
            return;
        }
        if (d.Z != 0.0f) {
            Report() << name << "heading has z " << d.Z;
        }
        // Doubles keep the squares in range: a component of 1e30 squares to 1e60, far beyond a
        // 32-bit float, and the message can then give the true length.
        const double x = d.X;
        const double y = d.Y;
        const double z = d.Z;
        const double length = std::sqrt(x * x + y * y + z * z);
        // Both ends are allowed. A heading of (0.3, 0.4, 0) has a length of about 0.5 and passes;
        // (0.3, 0.3, 0), at about 0.42, is reported.
        if (!(length >= ShortestHeading && length <= LongestHeading)) {
            Report() << name << "heading length " << length << " is not between " << ShortestHeading
                     << " and " << LongestHeading;
        }
    }

    /// The ant is in the cell of its recorded CellX, CellY at its Index, and that is the cell
    /// under its position.
    void CheckFiling(const THormiguita& ant, const std::string& name) {
        // Must precede the lookup below, which needs a row and column inside the grid. With 10
        // columns, a CellX of 10 is already outside.
        if (ant.CellX() < 0 || ant.CellX() >= map_.Cols() || ant.CellY() < 0 ||
            ant.CellY() >= map_.Rows()) {
            Report() << name << "not filed: its cell (" << ant.CellX() << ", " << ant.CellY()
                     << ") is not in the grid";
            return;
        }
        const TObjectSpan list = map_.Cell(ant.CellY(), ant.CellX()).List();
        // The order matters: the sign is tested before the cast to an unsigned type, and the size
        // before the element is read. An Index of 3 in a list of 3 is reported without touching
        // list[3].
        if (ant.Index() < 0 || static_cast<size_t>(ant.Index()) >= list.size() ||
            list[static_cast<size_t>(ant.Index())] != &ant) {
            Report() << name << "not filed: " << Cell(ant.CellX(), ant.CellY())
                     << " does not hold it at index " << ant.Index();
        }
        // Runs even when the list does not hold the ant, since it needs only the recorded cell and
        // the position.
        CheckCellOfPosition(ant, ant.Position, name);
    }

    // Compares the cell the object records with the cell its position maps to, so it catches an
    // object that moved without being filed anew. Ants reach it from CheckFiling, scenery from
    // CheckEntry.
    void CheckCellOfPosition(const TMapObject& object, const TVector3& position,
                             const std::string& name) {
        const int32_t column = map_.ColumnOf(position.X);
        const int32_t row = map_.RowOf(position.Y);
        if (column != object.CellX() || row != object.CellY()) {
            Report() << name << "filed in " << Cell(object.CellX(), object.CellY())
                     << " but its position lies in " << Cell(column, row);
        }
    }

    void ScanTheGrid() {
        // Keeps the place where each object was first met, so that a repeat can name both places.
        std::unordered_map<const TMapObject*, TGridPlace> seen;
        for (int32_t row = 0; row < map_.Rows(); ++row) {
            for (int32_t column = 0; column < map_.Cols(); ++column) {
                const TObjectSpan list = map_.Cell(row, column).List();
                for (size_t i = 0; i < list.size(); ++i) {
                    const auto index = static_cast<int32_t>(i);
                    const TMapObject* object = list[i];
                    const std::string where =
                        Cell(column, row) + " entry " + std::to_string(i) + ": ";
                    if (object == nullptr) {
                        Report() << where << "null";
                        continue;
                    }
                    // emplace leaves an existing entry alone, so a third filing is still reported
                    // against the first one.
                    const auto [first, fresh] =
                        seen.emplace(object, TGridPlace{column, row, index});
                    if (!fresh) {
                        const TGridPlace& place = first->second;
                        Report() << where << Describe(*object) << " is filed again, first in "
                                 << Cell(place.Column, place.Row) << " entry " << place.Index;
                        // A repeat skips the checks below; CheckEntry would count a scenery object
                        // again and upset the comparison with the store.
                        continue;
                    }
                    CheckEntry(*object, column, row, index, where);
                    CheckFacts(map_.Cell(row, column), i, *object, where);
                }
                // Once for each cell, after its entries, and for empty cells too, whose counts
                // must all be 0.
                CheckCounts(map_.Cell(row, column), map_.Counts(row, column), Cell(column, row));
            }
        }
    }

    /// The facts beside an entry are those of its object: an ant's own, a scenery object's point
    /// and the scenery tag.
    void CheckFacts(const TGridList& cell, size_t i, const TMapObject& object,
                    const std::string& where) {
        const TEntryFacts facts = cell.Facts(i);
        TEntryFacts expected;
        if (object.Kind() == TObjectKind::Ant) {
            expected = static_cast<const THormiguita&>(object).Facts();
        } else {
            const auto& item = static_cast<const TScenery&>(object);
            // The members not named here keep the defaults of TEntryFacts, so this comparison
            // depends on the default tag being the scenery one.
            expected = TEntryFacts{.X = item.Position.X, .Y = item.Position.Y};
        }
        if (!(facts == expected)) {
            Report() << where << Describe(object) << ": the cell keeps the facts (" << facts.X
                     << ", " << facts.Y << ", tag " << static_cast<int>(facts.Tag) << ", id "
                     << facts.Id << ", partner " << facts.Partner << ", counter " << facts.Counter
                     << ") but the object's are (" << expected.X << ", " << expected.Y << ", tag "
                     << static_cast<int>(expected.Tag) << ", id " << expected.Id << ", partner "
                     << expected.Partner << ", counter " << expected.Counter << ")";
        }
    }

    // Recounts the tags kept beside the entries, one pass for each tag. A cell tagged homeward,
    // homeward, scenery must count 2 homeward, 0 outward and 1 scenery.
    void CheckCounts(const TGridList& cell, const TCellCounts& counts, const std::string& name) {
        for (const TEntryTag tag :
             {TEntryTag::HomewardAnt, TEntryTag::OutwardAnt, TEntryTag::Scenery}) {
            int32_t tagged = 0;
            for (size_t i = 0; i < cell.Size(); ++i) {
                tagged += cell.Tags()[i] == tag ? 1 : 0;
            }
            if (counts.Of(tag) != tagged) {
                Report() << name << " counts " << counts.Of(tag) << " entries of tag "
                         << static_cast<int>(tag) << " but holds " << tagged;
            }
        }
    }

    void CheckEntry(const TMapObject& object, int32_t column, int32_t row, int32_t index,
                    const std::string& where) {
        const std::string name = where + Describe(object);
        // Tests the link from the object back to its cell; CheckFiling follows the same link the
        // other way, from the ant to the list.
        if (object.CellX() != column || object.CellY() != row || object.Index() != index) {
            Report() << name << " records " << Cell(object.CellX(), object.CellY()) << " entry "
                     << object.Index();
        }
        if (object.Kind() == TObjectKind::Ant) {
            // Looks the ant up by address, not by Id, so a copy with the same Id does not pass for
            // the one in the array.
            if (antEntries_.count(static_cast<const THormiguita*>(&object)) == 0) {
                Report() << name << " is not in the ant array";
            }
            // The ant's own state was examined in CheckAnt if the array holds it; what follows
            // reads scenery members.
            return;
        }
        // Counts distinct objects, because ScanTheGrid hands over only the first filing of each.
        ++filedScenery_;
        const auto& item = static_cast<const TScenery&>(object);
        // The negated comparison also catches NaN. Food with radius 0 gets this message, while
        // food with an infinite radius falls through to the next branch.
        if (object.Kind() == TObjectKind::Food && !(item.Radius > 0.0f)) {
            Report() << name << " with radius " << item.Radius << " remains on the map";
        } else if (!(item.Radius > 0.0f) || !std::isfinite(item.Radius)) {
            Report() << name << " has radius " << item.Radius;
        }
        // The cell under the position is compared only for a point inside the field, so scenery
        // that stands outside gets one message here, not two.
        if (!map_.InField(item.Position.X, item.Position.Y) || item.Position.Z != 0.0f) {
            Report() << name << " stands at (" << item.Position.X << ", " << item.Position.Y << ", "
                     << item.Position.Z << "), outside the field";
        } else {
            CheckCellOfPosition(item, item.Position, name + ": ");
        }
        if (!scenery_.Holds(item)) {
            Report() << name << " is not held by the scenery store";
        }
    }

    const TMap& map_;
    const TColony& colony_;
    const TSceneryStore& scenery_;
    std::unordered_set<const THormiguita*> antEntries_;
    size_t filedScenery_ = 0;
    // A new message may move the earlier streams as the vector grows, so a reference from Report
    // is good only until the next call of it.
    std::vector<std::ostringstream> messages_;
};

} // namespace

std::vector<std::string> CheckInvariants(const TWorld& world) {
    return TChecker(world).Run();
}

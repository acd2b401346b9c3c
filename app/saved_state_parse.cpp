/*
 * Turns the text of a saved state into a TSavedState in one forward pass, refusing the first line
 * that breaks a rule. Each reader takes its lines from the one shared TStateLines, so the readers
 * must run in the order of the format. That order also carries data: the grid bounds the search
 * radius and the cells, the settings fix the trail length, and the next identities bound those of
 * ants and objects. The identities gathered from both sections are then checked off against the
 * cells' lists, so that each is listed exactly once.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/saved_state.h"
#include "app/settings_panel.h"
#include "app/shown_text.h"
#include "app/state_lines.h"

namespace {

/// Counters grow by one per tick; far below this they never overflow.
constexpr int64_t MaxCounter = int64_t{1} << 62;
// Bounds both the setting and the trail of a single ant, and so the number of coordinates an ant
// line can ask for.
constexpr int64_t MaxTrailLength = 1000;
constexpr int64_t MaxFieldSide = 65535;
constexpr int64_t MaxGridSide = 1000;
// That is 4194304 pixels, so a mask of 2048 by 2048 just fits.
constexpr int64_t MaxMaskPixels = int64_t{1} << 22;
/// The speed's bound as the settings panel keeps it.
constexpr float MaxSpeed = 10.0f;
/// The bounds of a heading's length between two ticks: the walking step sets a heading back to
/// unit length once it has left (0.5, 2), and only the random turn's rounding, far less than a
/// part in a million, comes after that.
constexpr double ShortestHeading = 0.5 * (1.0 - 1e-6);
// Together the two bounds accept lengths from 0.4999995 to 2.000002.
constexpr double LongestHeading = 2.0 * (1.0 + 1e-6);

// Tells apart three kinds of wrong first line, so that the message fits: another version of this
// format, a state dump, and anything else.
void ReadHeader(TStateLines& lines) {
    const std::string_view first = lines.Next("first line");
    if (first == SavedStateHeader) {
        return;
    }
    // The blank at the end belongs to the prefix, so what follows it is the version alone:
    // "wuselgarten-save 2" is reported as version "2".
    const std::string_view name = "wuselgarten-save ";
    if (first.substr(0, name.size()) == name) {
        lines.Fail("version " + Shown(first.substr(name.size())) +
                   " of the saved state is not known; this program reads '" + SavedStateHeader +
                   "'");
    }
    // 17 is the length of "wuselgarten-state"; a shorter first line gives a shorter substring,
    // which simply does not match.
    if (first.substr(0, 17) == "wuselgarten-state") {
        lines.Fail("this is a state dump, which cannot be loaded; a saved state starts with '" +
                   std::string(SavedStateHeader) + "'");
    }
    lines.Fail("not a saved state, which starts with '" + std::string(SavedStateHeader) + "'");
}

// The line number is kept because the size can only be compared with the real background later,
// when a world exists.
void ReadField(TStateLines& lines, TSavedState& state) {
    const TStateFields fields = lines.Record("field", 5);
    state.FieldLine = lines.Line();
    state.FieldWidth = lines.Whole32(fields[1], "the field's width", 1, MaxFieldSide);
    state.FieldHeight = lines.Whole32(fields[2], "the field's height", 1, MaxFieldSide);
    state.GridCols = lines.Whole32(fields[3], "the grid's columns", 1, MaxGridSide);
    state.GridRows = lines.Whole32(fields[4], "the grid's rows", 1, MaxGridSide);
}

// gridSide is the longer side of the grid, so a grid of 40 by 30 cells allows a search radius of
// up to 40.
void ReadSettings(TStateLines& lines, TColonySettings& settings, int32_t gridSide) {
    const TStateFields fields = lines.Record("settings", 8);
    settings.Randomness = lines.Real(fields[1], "the randomness");
    settings.Speed = lines.Real(fields[2], "the speed");
    // The walking step divides by the speed; the panel keeps it in (0, 10] with a finite
    // reciprocal.
    if (!(settings.Speed > 0.0f && settings.Speed <= MaxSpeed &&
          std::isfinite(static_cast<float>(1.0 / static_cast<double>(settings.Speed))))) {
        // A NaN ends up here too, since it fails both comparisons, and so does a speed like 1e-39:
        // its reciprocal 1e39 is beyond the largest float, about 3.4e38.
        lines.Fail("the speed must be above 0 and at most 10, with a finite reciprocal: " +
                   Shown(fields[2]));
    }
    settings.MeetRange = lines.Real(fields[3], "the meeting range");
    settings.ContactRange = lines.Real(fields[4], "the contact range");
    if (settings.MeetRange < 0.0f || settings.ContactRange < 0.0f) {
        lines.Fail("the meeting and contact ranges must not be negative");
    }
    settings.MeetPause = lines.Whole32(fields[5], "the meeting pause", 0);
    // A radius as wide as the grid already takes in every cell; a wider one only costs time.
    settings.SearchRadius = lines.Whole32(fields[6], "the search radius", 0, gridSide);
    // The length must be at least 1, because every ant's trail head is an index below it and a
    // trail of 0 points would leave no valid head.
    settings.TrailLength = lines.Whole32(fields[7], "the trail length", 1, MaxTrailLength);
}

/// One quoted text from Line at At, which moves past it.
std::string Quoted(const TStateLines& lines, std::string_view line, size_t& at) {
    // At must stand on the opening quote; on return it stands just behind the closing one.
    if (at >= line.size() || line[at] != '"') {
        lines.Fail("a panel text must be in double quotes");
    }
    std::string text;
    // The loop ends at an unescaped quote or at the end of the line. Escaped quotes never reach
    // the condition, because the escape branches move At over them.
    for (++at; at < line.size() && line[at] != '"'; ++at) {
        const char c = line[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            lines.Fail("a control byte in a panel text (written as \\xHH)");
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // What follows the backslash. Each branch advances At to the last character of its escape,
        // and the loop's own step then leaves it: for \x41 At moves by 3 to the "1", and the text
        // gains an "A".
        const std::string_view rest = line.substr(at + 1);
        unsigned value = 0;
        if (!rest.empty() && (rest[0] == '"' || rest[0] == '\\')) {
            text += rest[0];
            at += 1;
        } else if (rest.size() >= 3 && rest[0] == 'x' &&
                   std::from_chars(rest.data() + 1, rest.data() + 3, value, 16).ptr ==
                       rest.data() + 3) {
            // Both characters must be hexadecimal digits: for \x4g the conversion stops after one
            // digit, its end does not match, and the escape is refused.
            text += static_cast<char>(value);
            at += 3;
        } else {
            lines.Fail("bad escape in a panel text (only \\\", \\\\ and \\xHH)");
        }
    }
    // The loop ran off the line without meeting a closing quote.
    if (at >= line.size()) {
        lines.Fail("unterminated panel text");
    }
    ++at;
    return text;
}

// This line is scanned by hand instead of being split into fields, because a quoted text may
// itself contain blanks.
void ReadPanel(TStateLines& lines, TPanelTexts& panel) {
    const std::string_view line = lines.Next("'panel' line");
    const std::string_view name = "panel ";
    if (line.substr(0, name.size()) != name) {
        lines.Fail("expected 'panel', found " + Shown(SplitFields(line)[0]));
    }
    size_t at = name.size();
    // The order here is the order of the texts in the line.
    std::string* texts[] = {&panel.AntCount, &panel.Randomness, &panel.Speed};
    for (size_t i = 0; i < std::size(texts); ++i) {
        // The blank before the first text is already part of the name's prefix, so only the second
        // and third need one checked. A second blank is refused by Quoted, which then finds no
        // quote.
        if (i > 0) {
            if (at >= line.size() || line[at] != ' ') {
                lines.Fail("'panel' takes 3 texts separated by one blank");
            }
            ++at;
        }
        *texts[i] = Quoted(lines, line, at);
    }
    if (at != line.size()) {
        lines.Fail("'panel' takes 3 texts, found more after them");
    }
}

// The identities read so far, each with the line that named it.
class TIdentities {
public:
    /// Notes the identity, refusing one named before.
    void Add(const TStateLines& lines, int64_t id, const std::string& name) {
        // An identity already present keeps its entry, so place->second is still the line that
        // named it first.
        const auto [place, added] = lines_.try_emplace(id, lines.Line());
        if (!added) {
            lines.Fail(name + " is named twice (first in line " + std::to_string(place->second) +
                       ")");
        }
    }
    bool Has(int64_t id) const { return lines_.count(id) != 0; }
    size_t Count() const { return lines_.size(); }

private:
    // Maps an identity to the line that named it.
    std::unordered_map<int64_t, int64_t> lines_;
};

/// NoAnt or an ant that exists or once existed: an identity below the next one.
TAntId Partner(const TStateLines& lines, std::string_view field, std::string_view what,
               TAntId nextAnt) {
    // The full range is allowed here so that a value below -1 gets the clearer message that
    // follows.
    const TAntId id = lines.Whole(field, what, INT64_MIN, INT64_MAX);
    if (id < NoAnt) {
        lines.Fail(std::string(what) + " is neither -1 (none) nor an identity: " + Shown(field));
    }
    // The partner need not be among the saved ants: with a next identity of 10, partner 9 is
    // accepted even if no ant line carries it, while 10 is refused.
    if (id != NoAnt && id >= nextAnt) {
        lines.Fail(std::string(what) + " " + std::to_string(id) +
                   " names no ant that ever existed (the next identity is " +
                   std::to_string(nextAnt) + ")");
    }
    return id;
}

// NextAnt and the trail length of the settings must already be read. The field count is checked
// twice: first for the fixed part, then, once the length is known, for the whole line.
void ReadAnt(TStateLines& lines, TSavedState& state, TIdentities& ants) {
    // The word "ant" and its 15 values fill the fields 0 to 15, so the trail's coordinates start
    // at 16.
    constexpr size_t TrailAt = 16;
    const TStateFields fields = lines.Record("ant");
    if (fields.size() < TrailAt) {
        lines.Fail("'ant' takes at least " + std::to_string(TrailAt - 1) + " values, found " +
                   std::to_string(fields.size() - 1));
    }
    TAntRecord ant;
    ant.Id = lines.Identity(fields[1], "the ant's identity", state.NextAnt);
    ants.Add(lines, ant.Id, "ant " + std::to_string(ant.Id));
    ant.Position = MakeVector(lines.Real(fields[2], "the ant's x"),
                              lines.Real(fields[3], "the ant's y"), 0.0f);
    ant.Direction = MakeVector(lines.Real(fields[4], "the ant's heading x"),
                               lines.Real(fields[5], "the ant's heading y"), 0.0f);
    // Computed in double, where the square of even the largest float does not overflow.
    const double dx = ant.Direction.X;
    const double dy = ant.Direction.Y;
    const double heading = std::sqrt(dx * dx + dy * dy);
    // Written as a negated range so that a NaN is refused as well.
    if (!(heading >= ShortestHeading && heading <= LongestHeading)) {
        lines.Fail("the ant's heading must be 0.5 to 2 long");
    }
    // The range is checked before the cast, so only the values 0 to 2 become a state, and below
    // only 1 and 2 a mode.
    ant.State = static_cast<TAntState>(lines.Whole32(fields[6], "the ant's state", 0, 2));
    ant.Mode = static_cast<TAntMode>(lines.Whole32(fields[7], "the ant's mode", 1, 2));
    // The step counts these down and needs one below each.
    ant.RestTicks = lines.Whole32(fields[8], "the ant's rest ticks", INT32_MIN + 1);
    ant.LoadTicks = lines.Whole32(fields[9], "the ant's load ticks", INT32_MIN + 1);
    ant.Counter = lines.Whole(fields[10], "the ant's counter", 0, MaxCounter);
    ant.BestCounter = lines.Whole(fields[11], "the ant's best counter", 0, MaxCounter);
    ant.Partner = Partner(lines, fields[12], "the ant's partner", state.NextAnt);
    ant.LastPartner = Partner(lines, fields[13], "the ant's last partner", state.NextAnt);
    // The length stands behind the head in the line but is read first, because it bounds the head.
    const int64_t length = lines.Whole(fields[15], "the trail's length", 1, MaxTrailLength);
    if (length != state.Settings.TrailLength) {
        lines.Fail("a trail of " + std::to_string(length) + " points; the settings say " +
                   std::to_string(state.Settings.TrailLength));
    }
    ant.TrailHead = static_cast<size_t>(lines.Whole(fields[14], "the trail's head", 0, length - 1));
    const auto points = static_cast<size_t>(length);
    // A trail of 3 points needs 16 + 2 * 3 = 22 fields; without this check the loop could read
    // past the end of the line's fields.
    if (fields.size() != TrailAt + 2 * points) {
        lines.Fail("a trail of " + std::to_string(length) + " points takes " +
                   std::to_string(2 * points) + " coordinates, found " +
                   std::to_string(fields.size() - TrailAt));
    }
    // The points are kept in storage order, which the head indexes, so they must not be rearranged
    // to start at the head.
    for (size_t i = 0; i < points; ++i) {
        ant.Trail.push_back(MakeVector(lines.Real(fields[TrailAt + 2 * i], "a trail point's x"),
                                       lines.Real(fields[TrailAt + 2 * i + 1], "a trail point's y"),
                                       0.0f));
    }
    state.Ants.push_back(TSavedAnt{lines.Line(), std::move(ant)});
}

/// A count as the state writes it: a whole number from 0.
uint64_t ReadCount(const TStateLines& lines, std::string_view field, std::string_view what) {
    return static_cast<uint64_t>(lines.Whole(field, what, 0, INT64_MAX));
}

/// The optional 'counts' line; a state saved before the counts has none and starts from 0.
bool ReadCounts(TStateLines& lines, TColonyCounts& counts) {
    // Only looks at the coming line; when it is not a counts line, it stays for the reader of the
    // ants section.
    if (!lines.NextStartsWith("counts")) {
        return false;
    }
    const TStateFields fields = lines.Record("counts", CountFields().size() + 1);
    // CountFields gives pointers to the members in the order of the line; field 0 is the name,
    // hence the offset of 1.
    for (size_t i = 0; i < CountFields().size(); ++i) {
        counts.*CountFields()[i] = ReadCount(lines, fields[i + 1], "a count");
    }
    return true;
}

/// An object line; with the counts, a food source's and a nest's end in their count.
void ReadObject(TStateLines& lines, TSavedState& state, TIdentities& objects, bool withCounts) {
    const TStateFields fields = SplitFields(lines.Next("object line"));
    TSavedObject object;
    object.Line = lines.Line();
    // The defaults fit a food or nest line without counts: name, identity, x, y and radius, with
    // the radius at 4. An obstacle's sprite pushes the radius to 5.
    size_t count = 5;
    size_t radiusAt = 4;
    if (fields[0] == "obstacle") {
        object.Kind = TObjectKind::Obstacle;
        count = 6;
        radiusAt = 5;
    } else if (fields[0] == "food") {
        object.Kind = TObjectKind::Food;
        count += withCounts ? 1 : 0;
    } else if (fields[0] == "nest") {
        object.Kind = TObjectKind::Nest;
        count += withCounts ? 1 : 0;
    } else {
        lines.Fail("expected 'obstacle', 'food' or 'nest', found " + Shown(fields[0]));
    }
    // This is also where a food or nest line is refused for having a count without the counts
    // line, or for lacking one with it.
    if (fields.size() != count) {
        lines.Fail("'" + std::string(fields[0]) + "' takes " + std::to_string(count - 1) +
                   " values, found " + std::to_string(fields.size() - 1));
    }
    object.Id =
        static_cast<int32_t>(lines.Identity(fields[1], "the object's identity", state.NextObject));
    objects.Add(lines, object.Id, "object " + std::to_string(object.Id));
    object.Position = MakeVector(lines.Real(fields[2], "the object's x"),
                                 lines.Real(fields[3], "the object's y"), 0.0f);
    if (object.Kind == TObjectKind::Obstacle) {
        // Only the lower bound can be checked here; whether the sprite exists depends on the
        // world.
        object.Sprite = lines.Whole32(fields[4], "the obstacle's sprite", 0);
    }
    object.Radius = lines.Real(fields[radiusAt], "the object's radius");
    // True only for food and nests with counts, where 6 > 4 + 1. An obstacle also has 6 fields,
    // but its radius is at 5, and 6 > 6 is false.
    if (count > radiusAt + 1) {
        object.Count = ReadCount(lines, fields[radiusAt + 1],
                                 object.Kind == TObjectKind::Food ? "the source's bites"
                                                                  : "the nest's deliveries");
    }
    state.Objects.push_back(object);
}

// Which ants and objects the cells have listed so far, and where.
class TListed {
public:
    // Keeps references, so both sets of identities must outlive this object and be complete before
    // the first entry is read.
    TListed(const TIdentities& ants, const TIdentities& objects) : ants_(ants), objects_(objects) {}

    /// Reads an entry ("a<ID>" or "s<ID>"), which must name an ant or object of the state that
    /// no cell has listed yet.
    TSavedEntry Read(const TStateLines& lines, std::string_view field) {
        TSavedEntry entry;
        entry.Ant = !field.empty() && field[0] == 'a';
        // The tests run from left to right: the empty field is ruled out before its first
        // character is read, and the size before its second. A minus sign is refused, so "a-1" is
        // no entry.
        if (field.empty() || (field[0] != 'a' && field[0] != 's') || field.size() < 2 ||
            field[1] == '-' || !ReadDecimalInteger(field.substr(1), entry.Id)) {
            lines.Fail("not a cell entry (a<ID> or s<ID>): " + Shown(field));
        }
        const std::string name =
            std::string(entry.Ant ? "ant " : "object ") + std::to_string(entry.Id);
        if (!(entry.Ant ? ants_ : objects_).Has(entry.Id)) {
            lines.Fail(Shown(field) + " names no " + (entry.Ant ? "ant" : "object") +
                       " of the state");
        }
        // Ants and objects have separate maps because they are numbered separately: a5 and s5 may
        // both be listed.
        const auto [place, added] =
            (entry.Ant ? antLines_ : objectLines_).try_emplace(entry.Id, lines.Line());
        if (!added) {
            lines.Fail(name + " is listed twice (first in line " + std::to_string(place->second) +
                       ")");
        }
        return entry;
    }
    bool Complete() const {
        // Comparing sizes is enough, since Read admits only known identities and each of them
        // once.
        return antLines_.size() == ants_.Count() && objectLines_.size() == objects_.Count();
    }
    bool Listed(bool ant, int64_t id) const {
        return (ant ? antLines_ : objectLines_).count(id) != 0;
    }

private:
    const TIdentities& ants_;
    const TIdentities& objects_;
    std::unordered_map<int64_t, int64_t> antLines_;
    std::unordered_map<int64_t, int64_t> objectLines_;
};

void ReadCell(TStateLines& lines, TSavedState& state, TListed& listed) {
    const TStateFields fields = lines.Record("cell");
    if (fields.size() < 4) {
        lines.Fail("a 'cell' line takes its row, its column and at least one entry");
    }
    TSavedCell cell;
    cell.Line = lines.Line();
    // Rows and columns count from 0, so the last row is GridRows - 1.
    cell.Row = lines.Whole32(fields[1], "the cell's row", 0, state.GridRows - 1);
    cell.Column = lines.Whole32(fields[2], "the cell's column", 0, state.GridCols - 1);
    if (!state.Cells.empty()) {
        const TSavedCell& previous = state.Cells.back();
        // Pairs compare by row first and then by column, so after cell 2 5 both 2 6 and 3 0 are
        // accepted. Equality is refused too, which rules out naming a cell twice.
        if (std::pair(cell.Row, cell.Column) <= std::pair(previous.Row, previous.Column)) {
            lines.Fail("the cells must come in grid order, each once: cell " +
                       std::to_string(cell.Row) + " " + std::to_string(cell.Column) +
                       " follows cell " + std::to_string(previous.Row) + " " +
                       std::to_string(previous.Column));
        }
    }
    // The entries start behind the name, the row and the column, and keep their order, which is
    // that of the cell's list.
    for (size_t i = 3; i < fields.size(); ++i) {
        cell.Entries.push_back(listed.Read(lines, fields[i]));
    }
    state.Cells.push_back(std::move(cell));
}

/// The first ant or object, in the order of the state, that no cell lists.
std::string Unlisted(const TSavedState& state, const TListed& listed) {
    // Searched only once Complete has failed, to give the message a name; ants are looked through
    // before objects.
    for (const TSavedAnt& ant : state.Ants) {
        if (!listed.Listed(true, ant.Ant.Id)) {
            return "ant " + std::to_string(ant.Ant.Id) + " (line " + std::to_string(ant.Line) + ")";
        }
    }
    for (const TSavedObject& object : state.Objects) {
        if (!listed.Listed(false, object.Id)) {
            return "object " + std::to_string(object.Id) + " (line " + std::to_string(object.Line) +
                   ")";
        }
    }
    return "?";
}

// Appends one row to the pixels. In a mask 10 wide, "row 0*4 ff*6" gives four pixels of 0 and six
// of ff.
void ReadMaskRow(TStateLines& lines, TSavedMask& mask) {
    const TStateFields fields = lines.Record("row");
    int64_t width = 0;
    for (size_t i = 1; i < fields.size(); ++i) {
        const std::string_view run = fields[i];
        const size_t star = run.find('*');
        uint32_t pixel = 0;
        // Without a star the end is that of the run, which keeps the pointer valid until the check
        // below refuses the run.
        const char* pixelEnd = run.data() + (star == std::string_view::npos ? run.size() : star);
        const auto [ptr, error] = std::from_chars(run.data(), pixelEnd, pixel, 16);
        // The conversion must stop exactly at the star, so stray characters are refused, and the
        // error code catches a value of more than 32 bits.
        if (star == std::string_view::npos || star == 0 || ptr != pixelEnd ||
            error != std::errc()) {
            lines.Fail("not a run of pixels (HEX*COUNT): " + Shown(run));
        }
        const int64_t count =
            lines.Whole(run.substr(star + 1), "the run's length", 1, MaxFieldSide);
        // Checked before the pixels are appended, so an overlong row never grows the mask beyond
        // its width.
        if (width + count > mask.Width) {
            lines.Fail("the row has more pixels than the mask is wide (" +
                       std::to_string(mask.Width) + ")");
        }
        mask.Pixels.insert(mask.Pixels.end(), static_cast<size_t>(count), pixel);
        width += count;
    }
    // A row that is too short would shift all later rows, as the pixels are stored without row
    // breaks.
    if (width != mask.Width) {
        lines.Fail("the row has " + std::to_string(width) + " pixels; the mask is " +
                   std::to_string(mask.Width) + " wide");
    }
}

void ReadMask(TStateLines& lines, TSavedMask& mask) {
    const TStateFields fields = lines.Record("mask", 3);
    mask.Line = lines.Line();
    mask.Width = lines.Whole32(fields[1], "the mask's width", 1, MaxFieldSide);
    mask.Height = lines.Whole32(fields[2], "the mask's height", 1, MaxFieldSide);
    // Multiplied in 64 bits, because two sides of 65535 give 4294836225, more than an int32_t
    // holds. The check comes before any row is read and so bounds the memory the mask takes.
    if (int64_t{mask.Width} * mask.Height > MaxMaskPixels) {
        lines.Fail("the mask is larger than " + std::to_string(MaxMaskPixels) + " pixels");
    }
    for (int32_t row = 0; row < mask.Height; ++row) {
        ReadMaskRow(lines, mask);
    }
}

/// The count of a section's header line, at most Max.
size_t SectionCount(TStateLines& lines, std::string_view name, int64_t max = INT32_MAX) {
    // The count says how many lines the caller reads next; a wrong one shows when a reader meets a
    // line of another kind.
    const TStateFields fields = lines.Record(name, 2);
    return static_cast<size_t>(lines.Whole(fields[1], "the count", 0, max));
}

} // namespace

TSavedState ParseSavedState(std::string_view text) {
    TStateLines lines(text);
    TSavedState state;
    ReadHeader(lines);
    ReadField(lines, state);
    state.Tick = static_cast<uint64_t>(
        lines.Whole(lines.Record("tick", 2)[1], "the tick", 0, static_cast<int64_t>(MaxSavedTick)));
    state.Seed =
        static_cast<uint32_t>(lines.Whole(lines.Record("seed", 2)[1], "the seed", 0, UINT32_MAX));
    ReadSettings(lines, state.Settings, std::max(state.GridCols, state.GridRows));
    ReadPanel(lines, state.Panel);
    // Both next identities are read before the sections they bound.
    state.NextAnt =
        lines.Whole(lines.Record("next-ant", 2)[1], "the next ant's identity", 0, MaxCounter);
    state.NextObject =
        lines.Whole32(lines.Record("next-object", 2)[1], "the next object's identity", 0);
    // Decides for the whole objects section whether food and nest lines carry a count.
    const bool withCounts = ReadCounts(lines, state.Counts);

    TIdentities ants;
    const size_t antCount = SectionCount(lines, "ants", MaxAntCount);
    for (size_t i = 0; i < antCount; ++i) {
        ReadAnt(lines, state, ants);
    }
    TIdentities objects;
    const size_t objectCount = SectionCount(lines, "objects");
    for (size_t i = 0; i < objectCount; ++i) {
        ReadObject(lines, state, objects, withCounts);
    }
    // Created only now, when both sets of identities are complete.
    TListed listed(ants, objects);
    const size_t cellCount = SectionCount(lines, "cells");
    // Kept for the error below, since the reader's current line moves on with every cell.
    const int64_t cellsLine = lines.Line();
    for (size_t i = 0; i < cellCount; ++i) {
        ReadCell(lines, state, listed);
    }
    if (!listed.Complete()) {
        // Thrown directly so that it names the section's header line; the missing ant or object
        // has its own line in the message.
        throw TSavedStateError(cellsLine, Unlisted(state, listed) + " is in no cell's list");
    }
    ReadMask(lines, state.Mask);
    lines.Record("end", 1);
    // Only empty lines may follow, so any text left over ends the reading with an error.
    while (!lines.AtEnd()) {
        if (!lines.Next("end").empty()) {
            lines.Fail("text after 'end'");
        }
    }
    return state;
}

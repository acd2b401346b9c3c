/*
 * Turns the text of a saved state into a TSavedState, or throws a TSavedStateError with the line
 * and the reason. ParseSavedState reads the records in one fixed order through a TLines cursor,
 * because later records are checked against earlier ones: ants against the settings and the next
 * identity, cells against the grid and the ants and objects. Whole, Identity and Real check a
 * field's form and range before a record reader stores it. TIdentities and TListed carry what
 * spans records: which identities exist, and that each stands in exactly one cell.
 */
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/saved_state.h"

namespace {

using TFields = std::vector<std::string_view>;

/// Counters grow by one per tick; far below this they never overflow.
constexpr int64_t MaxCounter = int64_t{1} << 62;
// With 16 leading fields and two coordinates a point, this bounds an ant line to 2016 fields.
constexpr int64_t MaxTrailLength = 1000;
constexpr int64_t MaxSearchRadius = 1000;
// Bounds the sides of the field and of the mask, and also the length of one pixel run.
constexpr int64_t MaxFieldSide = 65535;
constexpr int64_t MaxGridSide = 1000;
// 2^22 is 4194304 pixels, as in a mask of 2048 by 2048; the limit on the sides alone would admit
// 65535 * 65535.
constexpr int64_t MaxMaskPixels = int64_t{1} << 22;
/// The speed's bound as the settings panel keeps it.
constexpr float MaxSpeed = 10.0f;
/// A heading's length between two ticks lies near 0.5 to 2 (the step sets it back to unit
/// length beyond); a little room on either side, and nothing near zero.
constexpr double ShortestHeadingSquared = 0.49 * 0.49;
// Both bounds are squares, 0.2401 and 4.0401, so that ReadAnt can compare the squared length
// without taking a root.
constexpr double LongestHeadingSquared = 2.01 * 2.01;

// Never returns, so the code after a check may rely on the value having passed. The caller gives
// the line because some refusals concern another line than the one read last.
[[noreturn]] void Fail(int64_t line, const std::string& message) {
    throw TSavedStateError(line, message);
}

/// A field as it is shown in a message: quoted, control bytes as '?', long ones cut short.
std::string Shown(std::string_view field) {
    constexpr size_t MaxShown = 40;
    std::string shown = "'";
    for (size_t i = 0; i < field.size() && i < MaxShown; ++i) {
        // Without the cast, a byte from 0x80 up would be negative where char is signed and would
        // pass for a control byte.
        const auto byte = static_cast<unsigned char>(field[i]);
        shown += byte < 0x20 || byte == 0x7f ? '?' : field[i];
    }
    if (field.size() > MaxShown) {
        shown += "...";
    }
    return shown + "'";
}

// Two blanks in a row give an empty field between them, and a blank at the end gives an empty last
// one, so stray blanks upset the field count or a field's check. The list has at least one field,
// which lets callers read fields[0] without a test.
TFields SplitFields(std::string_view line) {
    TFields fields;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(' ', start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// The text line by line; every line must end with a line feed but the last, "end".
class TLines {
public:
    // Keeps only a view: the text must outlive this object and the fields read from it.
    explicit TLines(std::string_view text) : text_(text) {}

    /// The next line; refuses the end of the text, which should have held What.
    std::string_view Next(std::string_view what) {
        // Counted before the check for the end, so a text that breaks off is reported at the line
        // that should have come next.
        ++line_;
        if (at_ >= text_.size()) {
            Fail(line_, "the state ends here, without its " + std::string(what));
        }
        const size_t end = text_.find('\n', at_);
        const std::string_view line =
            text_.substr(at_, end == std::string_view::npos ? std::string_view::npos : end - at_);
        // A last line without a line feed leaves at_ at the end of the text, where AtEnd() turns
        // true.
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
        return line;
    }
    /// The fields of the next line, which must be a Name record of Count fields in all (Count
    /// 0: any number).
    TFields Record(std::string_view name, size_t count = 0) {
        const TFields fields = SplitFields(Next("'" + std::string(name) + "' line"));
        // The name is checked before the count, so a missing or misplaced record is reported as
        // such and not as a wrong number of values. Count includes the name: "field 640 480 20 15"
        // has 5 fields, and the message speaks of 4 values.
        if (fields[0] != name) {
            Fail(line_, "expected '" + std::string(name) + "', found " + Shown(fields[0]));
        }
        if (count != 0 && fields.size() != count) {
            Fail(line_, "'" + std::string(name) + "' takes " + std::to_string(count - 1) +
                            " values, found " + std::to_string(fields.size() - 1));
        }
        return fields;
    }
    int64_t Line() const { return line_; }
    bool AtEnd() const { return at_ >= text_.size(); }

private:
    std::string_view text_;
    size_t at_ = 0;
    int64_t line_ = 0;
};

// Accepts a field only if the number takes up all of it: "12x" stops at the x and is refused.
// std::from_chars skips no blanks, takes no '+' and ignores the locale, so a state reads the same
// everywhere. A number too large for TNumber comes back as an error and is not wrapped.
template <class TNumber> bool ReadAll(std::string_view field, TNumber& value) {
    const char* end = field.data() + field.size();
    const auto [ptr, error] = std::from_chars(field.data(), end, value);
    return !field.empty() && ptr == end && error == std::errc();
}

/// Whether the field is a whole number as the state writes it, however large.
bool IsInteger(std::string_view field) {
    const std::string_view digits = !field.empty() && field[0] == '-' ? field.substr(1) : field;
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// IsInteger goes first so that two faults get their own messages: "1.5" is not a whole number,
// while "99999999999999999999" is one but does not fit in 64 bits and counts as out of range. Min
// and Max themselves are admitted.
int64_t Whole(const TLines& lines, std::string_view field, std::string_view what, int64_t min,
              int64_t max) {
    int64_t value = 0;
    if (!IsInteger(field)) {
        Fail(lines.Line(), std::string(what) + " is not a whole number: " + Shown(field));
    }
    if (!ReadAll(field, value) || value < min || value > max) {
        Fail(lines.Line(), std::string(what) + " out of range: " + Shown(field) + " (" +
                               std::to_string(min) + " to " + std::to_string(max) + ")");
    }
    return value;
}

/// An identity, which must lie below the next one to be handed out.
int64_t Identity(const TLines& lines, std::string_view field, std::string_view what, int64_t next) {
    // Admits the whole 64-bit range here, so that a negative identity and one not yet handed out
    // are refused below with their own reasons. With Next at 5 the identities 0 to 4 pass; with
    // Next at 0 none does.
    const int64_t id = Whole(lines, field, what, INT64_MIN, INT64_MAX);
    if (id < 0) {
        Fail(lines.Line(), std::string(what) + " must not be negative: " + Shown(field));
    }
    if (id >= next) {
        Fail(lines.Line(), std::string(what) + " " + std::to_string(id) +
                               " is not below the next identity, " + std::to_string(next));
    }
    return id;
}

// The cast loses nothing as long as Min and Max lie within 32 bits, which callers with bounds of
// their own must keep to.
int32_t Whole32(const TLines& lines, std::string_view field, std::string_view what,
                int64_t min = INT32_MIN, int64_t max = INT32_MAX) {
    return static_cast<int32_t>(Whole(lines, field, what, min, max));
}

float Real(const TLines& lines, std::string_view field, std::string_view what) {
    float value = 0.0f;
    // std::from_chars also reads "inf" and "nan", so finiteness needs its own test. Later
    // comparisons, such as those for negative ranges, count on no NaN getting past here.
    if (!ReadAll(field, value) || !std::isfinite(value)) {
        Fail(lines.Line(), std::string(what) + " is not a finite number: " + Shown(field));
    }
    return value;
}

void ReadHeader(TLines& lines) {
    const std::string_view first = lines.Next("first line");
    // Only the exact header is accepted; the tests after it merely choose the message: another
    // version, a state dump, or neither.
    if (first == SavedStateHeader) {
        return;
    }
    const std::string_view name = "wuselgarten-save ";
    if (first.substr(0, name.size()) == name) {
        Fail(1, "version " + Shown(first.substr(name.size())) +
                    " of the saved state is not known; this program reads '" + SavedStateHeader +
                    "'");
    }
    if (first.substr(0, 17) == "wuselgarten-state") {
        Fail(1, "this is a state dump, which cannot be loaded; a saved state starts with '" +
                    std::string(SavedStateHeader) + "'");
    }
    Fail(1, "not a saved state: it starts with '" + std::string(SavedStateHeader) + "'");
}

void ReadField(TLines& lines, TSavedState& state) {
    const TFields fields = lines.Record("field", 5);
    // Stored because the cursor moves on and cannot supply this line later.
    state.FieldLine = lines.Line();
    state.FieldWidth = Whole32(lines, fields[1], "the field's width", 1, MaxFieldSide);
    state.FieldHeight = Whole32(lines, fields[2], "the field's height", 1, MaxFieldSide);
    state.GridCols = Whole32(lines, fields[3], "the grid's columns", 1, MaxGridSide);
    state.GridRows = Whole32(lines, fields[4], "the grid's rows", 1, MaxGridSide);
}

void ReadSettings(TLines& lines, TColonySettings& settings) {
    const TFields fields = lines.Record("settings", 8);
    settings.Randomness = Real(lines, fields[1], "the randomness");
    // A tiny speed fails the check below on its reciprocal: 1e-39 gives 1e39, beyond the largest
    // 32-bit float of about 3.4e38.
    settings.Speed = Real(lines, fields[2], "the speed");
    // The walking step divides by the speed; the panel keeps it in (0, 10] with a finite
    // reciprocal.
    if (!(settings.Speed > 0.0f && settings.Speed <= MaxSpeed &&
          std::isfinite(static_cast<float>(1.0 / static_cast<double>(settings.Speed))))) {
        Fail(lines.Line(), "the speed must be above 0 and at most 10, with a finite reciprocal: " +
                               Shown(fields[2]));
    }
    settings.MeetRange = Real(lines, fields[3], "the meeting range");
    settings.ContactRange = Real(lines, fields[4], "the contact range");
    if (settings.MeetRange < 0.0f || settings.ContactRange < 0.0f) {
        Fail(lines.Line(), "the meeting and contact ranges must not be negative");
    }
    settings.MeetPause = Whole32(lines, fields[5], "the meeting pause", 0);
    settings.SearchRadius = Whole32(lines, fields[6], "the search radius", 0, MaxSearchRadius);
    // ReadAnt holds each trail to this length, so the settings must be read before the ants.
    settings.TrailLength = Whole32(lines, fields[7], "the trail length", 1, MaxTrailLength);
}

/// One quoted text from Line at At, which moves past it.
std::string Quoted(const TLines& lines, std::string_view line, size_t& at) {
    // At must stand on the opening quote; on return it is one past the closing quote, at the
    // separator or the end of the line.
    if (at >= line.size() || line[at] != '"') {
        Fail(lines.Line(), "a panel text must be in double quotes");
    }
    std::string text;
    // An escaped quote does not end the loop, because the escape's branch has already moved over
    // it.
    for (++at; at < line.size() && line[at] != '"'; ++at) {
        const char c = line[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            Fail(lines.Line(), "a control byte in a panel text (written as \\xHH)");
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        const std::string_view rest = line.substr(at + 1);
        unsigned value = 0;
        // Each branch moves At to the last byte of its escape, and the loop then steps past it:
        // for \x41, At goes from the backslash to the 1 and 'A' is added. The size test keeps both
        // hex digits within the line, and the pointer test asks that both were used.
        if (!rest.empty() && (rest[0] == '"' || rest[0] == '\\')) {
            text += rest[0];
            at += 1;
        } else if (rest.size() >= 3 && rest[0] == 'x' &&
                   std::from_chars(rest.data() + 1, rest.data() + 3, value, 16).ptr ==
                       rest.data() + 3) {
            text += static_cast<char>(value);
            at += 3;
        } else {
            Fail(lines.Line(), "bad escape in a panel text (only \\\", \\\\ and \\xHH)");
        }
    }
    if (at >= line.size()) {
        Fail(lines.Line(), "unterminated panel text");
    }
    ++at;
    return text;
}

// Takes the line whole and not through Record, since a panel text may itself hold blanks, which
// splitting would cut apart. A line looks like: panel "50" "0.2" "1".
void ReadPanel(TLines& lines, TPanelTexts& panel) {
    const std::string_view line = lines.Next("'panel' line");
    const std::string_view name = "panel ";
    if (line.substr(0, name.size()) != name) {
        Fail(lines.Line(), "expected 'panel', found " + Shown(SplitFields(line)[0]));
    }
    size_t at = name.size();
    std::string* texts[] = {&panel.AntCount, &panel.Randomness, &panel.Speed};
    for (size_t i = 0; i < std::size(texts); ++i) {
        if (i > 0) {
            if (at >= line.size() || line[at] != ' ') {
                Fail(lines.Line(), "'panel' takes 3 texts separated by one blank");
            }
            ++at;
        }
        *texts[i] = Quoted(lines, line, at);
    }
    if (at != line.size()) {
        Fail(lines.Line(), "'panel' takes 3 texts, found more after them");
    }
}

// The identities read so far, each with the line that named it.
class TIdentities {
public:
    /// Notes the identity, refusing one named before.
    void Add(const TLines& lines, int64_t id, const std::string& name) {
        // try_emplace leaves an existing entry alone, so the map keeps the line that named the
        // identity first, for the message below.
        const auto [place, added] = lines_.try_emplace(id, lines.Line());
        if (!added) {
            Fail(lines.Line(),
                 name + " is named twice (first in line " + std::to_string(place->second) + ")");
        }
    }
    bool Has(int64_t id) const { return lines_.count(id) != 0; }
    size_t Count() const { return lines_.size(); }

private:
    std::unordered_map<int64_t, int64_t> lines_;
};

/// NoAnt or an ant that exists or once existed: an identity below the next one.
TAntId Partner(const TLines& lines, std::string_view field, std::string_view what, TAntId nextAnt) {
    // Only the bounds are checked, not whether this state holds the ant, which may no longer
    // exist. With a next identity of 10, the values -1 to 9 pass.
    const TAntId id = Whole(lines, field, what, INT64_MIN, INT64_MAX);
    if (id < NoAnt) {
        Fail(lines.Line(),
             std::string(what) + " is neither -1 (none) nor an identity: " + Shown(field));
    }
    if (id != NoAnt && id >= nextAnt) {
        Fail(lines.Line(), std::string(what) + " " + std::to_string(id) +
                               " names no ant that ever existed (the next identity is " +
                               std::to_string(nextAnt) + ")");
    }
    return id;
}

// The fields in order: name, identity, position x and y, heading x and y, state, mode, rest ticks,
// load ticks, counter, best counter, partner, last partner, trail head (14), trail length (15),
// then x and y of each trail point from 16 on. NextAnt and the settings must have been read
// before.
void ReadAnt(TLines& lines, TSavedState& state, TIdentities& ants) {
    constexpr size_t TrailAt = 16;
    const TFields fields = lines.Record("ant");
    // Makes the fixed fields valid to index; the exact count can be checked only once the trail's
    // length is known.
    if (fields.size() < TrailAt) {
        Fail(lines.Line(), "'ant' takes at least " + std::to_string(TrailAt - 1) +
                               " values, found " + std::to_string(fields.size() - 1));
    }
    TAntRecord ant;
    ant.Id = Identity(lines, fields[1], "the ant's identity", state.NextAnt);
    ants.Add(lines, ant.Id, "ant " + std::to_string(ant.Id));
    ant.Position = MakeVector(Real(lines, fields[2], "the ant's x"),
                              Real(lines, fields[3], "the ant's y"), 0.0f);
    ant.Direction = MakeVector(Real(lines, fields[4], "the ant's heading x"),
                               Real(lines, fields[5], "the ant's heading y"), 0.0f);
    // Squared in double, where the square of every finite float fits; as a float, 1e20 squared
    // would overflow. The heading (0.6, 0.8) gives about 1 and passes; (0.3, 0.3) gives about
    // 0.18, below 0.2401, and is refused.
    const double squares = static_cast<double>(ant.Direction.X) * ant.Direction.X +
                           static_cast<double>(ant.Direction.Y) * ant.Direction.Y;
    if (!(squares >= ShortestHeadingSquared && squares <= LongestHeadingSquared)) {
        Fail(lines.Line(), "the ant's heading must be between 0.49 and 2.01 long");
    }
    ant.State = static_cast<TAntState>(Whole32(lines, fields[6], "the ant's state", 0, 2));
    ant.Mode = static_cast<TAntMode>(Whole32(lines, fields[7], "the ant's mode", 1, 2));
    // The step counts these down and needs one below each.
    ant.RestTicks = Whole32(lines, fields[8], "the ant's rest ticks", INT32_MIN + 1);
    ant.LoadTicks = Whole32(lines, fields[9], "the ant's load ticks", INT32_MIN + 1);
    ant.Counter = Whole(lines, fields[10], "the ant's counter", 0, MaxCounter);
    ant.BestCounter = Whole(lines, fields[11], "the ant's best counter", 0, MaxCounter);
    ant.Partner = Partner(lines, fields[12], "the ant's partner", state.NextAnt);
    ant.LastPartner = Partner(lines, fields[13], "the ant's last partner", state.NextAnt);
    // Read before the head, although it comes after it in the line, because the head must lie
    // below it.
    const int64_t length = Whole(lines, fields[15], "the trail's length", 1, MaxTrailLength);
    if (length != state.Settings.TrailLength) {
        Fail(lines.Line(), "a trail of " + std::to_string(length) + " points; the settings say " +
                               std::to_string(state.Settings.TrailLength));
    }
    ant.TrailHead =
        static_cast<size_t>(Whole(lines, fields[14], "the trail's head", 0, length - 1));
    const auto points = static_cast<size_t>(length);
    // The loop below relies on this count: 3 points need 16 + 6 = 22 fields.
    if (fields.size() != TrailAt + 2 * points) {
        Fail(lines.Line(), "a trail of " + std::to_string(length) + " points takes " +
                               std::to_string(2 * points) + " coordinates, found " +
                               std::to_string(fields.size() - TrailAt));
    }
    // The points keep the order of the line, and TrailHead is an index into that order.
    for (size_t i = 0; i < points; ++i) {
        ant.Trail.push_back(
            MakeVector(Real(lines, fields[TrailAt + 2 * i], "a trail point's x"),
                       Real(lines, fields[TrailAt + 2 * i + 1], "a trail point's y"), 0.0f));
    }
    // The line goes along with the ant so that Unlisted can name it after the cells are read.
    state.Ants.push_back(TSavedAnt{lines.Line(), std::move(ant)});
}

void ReadObject(TLines& lines, TSavedState& state, TIdentities& objects) {
    const TFields fields = SplitFields(lines.Next("object line"));
    TSavedObject object;
    object.Line = lines.Line();
    // Word, identity, x, y and radius. An obstacle has its sprite before the radius, so the radius
    // comes last either way: "obstacle 7 12 30 2 8" has sprite 2 and radius 8, "food 8 40 50 12"
    // has radius 12.
    size_t count = 5;
    if (fields[0] == "obstacle") {
        object.Kind = TObjectKind::Obstacle;
        count = 6;
    } else if (fields[0] == "food") {
        object.Kind = TObjectKind::Food;
    } else if (fields[0] == "nest") {
        object.Kind = TObjectKind::Nest;
    } else {
        Fail(lines.Line(), "expected 'obstacle', 'food' or 'nest', found " + Shown(fields[0]));
    }
    if (fields.size() != count) {
        Fail(lines.Line(), "'" + std::string(fields[0]) + "' takes " + std::to_string(count - 1) +
                               " values, found " + std::to_string(fields.size() - 1));
    }
    // The identity lies below NextObject, which was read as a 32-bit number, so the cast loses
    // nothing.
    object.Id =
        static_cast<int32_t>(Identity(lines, fields[1], "the object's identity", state.NextObject));
    objects.Add(lines, object.Id, "object " + std::to_string(object.Id));
    object.Position = MakeVector(Real(lines, fields[2], "the object's x"),
                                 Real(lines, fields[3], "the object's y"), 0.0f);
    if (object.Kind == TObjectKind::Obstacle) {
        object.Sprite = Whole32(lines, fields[4], "the obstacle's sprite", 0);
    }
    object.Radius = Real(lines, fields[count - 1], "the object's radius");
    state.Objects.push_back(object);
}

// Which ants and objects the cells have listed so far, and where.
class TListed {
public:
    // Keeps references: both sets must outlive this object and be complete before the first Read,
    // or a valid entry would count as unknown.
    TListed(const TIdentities& ants, const TIdentities& objects) : ants_(ants), objects_(objects) {}

    /// Reads an entry ("a<ID>" or "s<ID>"), which must name an ant or object of the state that
    /// no cell has listed yet.
    TSavedEntry Read(const TLines& lines, std::string_view field) {
        TSavedEntry entry;
        entry.Ant = !field.empty() && field[0] == 'a';
        // The length is tested before the second character is looked at. A '-' is refused here, so
        // "a-1" is no entry at all rather than an unknown ant.
        if (field.empty() || (field[0] != 'a' && field[0] != 's') || field.size() < 2 ||
            field[1] == '-' || !ReadAll(field.substr(1), entry.Id)) {
            Fail(lines.Line(), "not a cell entry (a<ID> or s<ID>): " + Shown(field));
        }
        const std::string name =
            std::string(entry.Ant ? "ant " : "object ") + std::to_string(entry.Id);
        if (!(entry.Ant ? ants_ : objects_).Has(entry.Id)) {
            Fail(lines.Line(),
                 Shown(field) + " names no " + (entry.Ant ? "ant" : "object") + " of the state");
        }
        // Ants and objects are noted in separate maps because their identities are counted apart:
        // a3 and s3 may both occur.
        const auto [place, added] =
            (entry.Ant ? antLines_ : objectLines_).try_emplace(entry.Id, lines.Line());
        if (!added) {
            Fail(lines.Line(),
                 name + " is listed twice (first in line " + std::to_string(place->second) + ")");
        }
        return entry;
    }
    bool Complete() const {
        // Read admits only known identities and each of them once, so equal counts mean that none
        // is missing.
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

// Relies on the grid's size from the 'field' line, and on the cells read before, for its checks.
void ReadCell(TLines& lines, TSavedState& state, TListed& listed) {
    const TFields fields = lines.Record("cell");
    if (fields.size() < 4) {
        Fail(lines.Line(), "a 'cell' line takes its row, its column and at least one entry");
    }
    TSavedCell cell;
    cell.Line = lines.Line();
    cell.Row = Whole32(lines, fields[1], "the cell's row", 0, state.GridRows - 1);
    cell.Column = Whole32(lines, fields[2], "the cell's column", 0, state.GridCols - 1);
    if (!state.Cells.empty()) {
        const TSavedCell& previous = state.Cells.back();
        // Pairs compare by row and then by column: after cell 2 5, cell 2 6 or 3 0 may follow, but
        // not 2 5 again or 1 9. The last cell alone is enough to compare with, since those before
        // it are already in order.
        if (std::pair(cell.Row, cell.Column) <= std::pair(previous.Row, previous.Column)) {
            Fail(lines.Line(), "the cells must come in grid order, each once: cell " +
                                   std::to_string(cell.Row) + " " + std::to_string(cell.Column) +
                                   " follows cell " + std::to_string(previous.Row) + " " +
                                   std::to_string(previous.Column));
        }
    }
    for (size_t i = 3; i < fields.size(); ++i) {
        cell.Entries.push_back(listed.Read(lines, fields[i]));
    }
    state.Cells.push_back(std::move(cell));
}

/// The first ant or object, in the order of the state, that no cell lists.
std::string Unlisted(const TSavedState& state, const TListed& listed) {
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
    // Not reached while Complete() is false, the only case in which ParseSavedState calls this:
    // then one of the loops finds something.
    return "?";
}

// A row is a list of runs, so "row ffffff*3 0*2" fills a mask 5 pixels wide. The pixels are
// appended to those of the rows before, which makes the order of the calls the order of the rows.
void ReadMaskRow(TLines& lines, TSavedMask& mask) {
    const TFields fields = lines.Record("row");
    int64_t width = 0;
    for (size_t i = 1; i < fields.size(); ++i) {
        const std::string_view run = fields[i];
        const size_t star = run.find('*');
        uint32_t pixel = 0;
        // The hex digits must reach exactly to here. In "0x10*2" the reading stops at the x and
        // the run is refused, as is a value that needs more than 32 bits.
        const char* pixelEnd = run.data() + (star == std::string_view::npos ? run.size() : star);
        const auto [ptr, error] = std::from_chars(run.data(), pixelEnd, pixel, 16);
        if (star == std::string_view::npos || star == 0 || ptr != pixelEnd ||
            error != std::errc()) {
            Fail(lines.Line(), "not a run of pixels (HEX*COUNT): " + Shown(run));
        }
        const int64_t count =
            Whole(lines, run.substr(star + 1), "the run's length", 1, MaxFieldSide);
        // Tested before the pixels are added, so no row grows past the mask's width.
        if (width + count > mask.Width) {
            Fail(lines.Line(), "the row has more pixels than the mask is wide (" +
                                   std::to_string(mask.Width) + ")");
        }
        mask.Pixels.insert(mask.Pixels.end(), static_cast<size_t>(count), pixel);
        width += count;
    }
    // Short rows are refused too, so each row adds exactly Width pixels.
    if (width != mask.Width) {
        Fail(lines.Line(), "the row has " + std::to_string(width) + " pixels; the mask is " +
                               std::to_string(mask.Width) + " wide");
    }
}

void ReadMask(TLines& lines, TSavedMask& mask) {
    const TFields fields = lines.Record("mask", 3);
    mask.Line = lines.Line();
    mask.Width = Whole32(lines, fields[1], "the mask's width", 1, MaxFieldSide);
    mask.Height = Whole32(lines, fields[2], "the mask's height", 1, MaxFieldSide);
    // Multiplied in 64 bits, as 65535 * 65535 does not fit in 32. The test stands before the rows,
    // so an oversized mask is refused before a pixel is stored.
    if (int64_t{mask.Width} * mask.Height > MaxMaskPixels) {
        Fail(lines.Line(), "the mask is larger than " + std::to_string(MaxMaskPixels) + " pixels");
    }
    for (int32_t row = 0; row < mask.Height; ++row) {
        ReadMaskRow(lines, mask);
    }
}

/// The count of a section's header line.
size_t SectionCount(TLines& lines, std::string_view name) {
    // The count only says how many lines to read and reserves no memory. One that is too high runs
    // into the next section's line or the end of the text and is refused there; one that is too
    // low leaves a line where the next section should start.
    const TFields fields = lines.Record(name, 2);
    return static_cast<size_t>(Whole(lines, fields[1], "the count", 0, INT32_MAX));
}

} // namespace

TSavedStateError::TSavedStateError(int64_t line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), Line(line) {}

// Returns a state only when the whole text has passed; a refusal anywhere throws, and the
// half-read state is dropped.
TSavedState ParseSavedState(std::string_view text) {
    TLines lines(text);
    TSavedState state;
    ReadHeader(lines);
    ReadField(lines, state);
    // Whole gets the cursor by reference and asks for the line only when it refuses, so the
    // message names the record just read.
    state.Tick =
        static_cast<uint64_t>(Whole(lines, lines.Record("tick", 2)[1], "the tick", 0, INT64_MAX));
    state.Seed =
        static_cast<uint32_t>(Whole(lines, lines.Record("seed", 2)[1], "the seed", 0, UINT32_MAX));
    ReadSettings(lines, state.Settings);
    ReadPanel(lines, state.Panel);
    // Both next identities come before the ants and objects, whose own identities must lie below
    // them.
    state.NextAnt =
        Whole(lines, lines.Record("next-ant", 2)[1], "the next ant's identity", 0, MaxCounter);
    state.NextObject =
        Whole32(lines, lines.Record("next-object", 2)[1], "the next object's identity", 0);

    TIdentities ants;
    const size_t antCount = SectionCount(lines, "ants");
    for (size_t i = 0; i < antCount; ++i) {
        ReadAnt(lines, state, ants);
    }
    TIdentities objects;
    const size_t objectCount = SectionCount(lines, "objects");
    for (size_t i = 0; i < objectCount; ++i) {
        ReadObject(lines, state, objects);
    }
    TListed listed(ants, objects);
    const size_t cellCount = SectionCount(lines, "cells");
    // Taken before the cells are read: an ant in no cell is not the fault of the last cell's line,
    // so the refusal names the section's header.
    const int64_t cellsLine = lines.Line();
    for (size_t i = 0; i < cellCount; ++i) {
        ReadCell(lines, state, listed);
    }
    if (!listed.Complete()) {
        Fail(cellsLine, Unlisted(state, listed) + " is in no cell's list");
    }
    ReadMask(lines, state.Mask);
    lines.Record("end", 1);
    // One line feed after 'end' is allowed; even an empty line beyond it is refused, at the line
    // after 'end'.
    if (!lines.AtEnd()) {
        Fail(lines.Line() + 1, "text after 'end'");
    }
    return state;
}

/*
 * Reads the tables line by line, checks each row against the first table's header and collects the
 * rows in a map keyed by run number. The map finds a run given twice and yields the rows in
 * ascending order, so a last pass only has to look for gaps. The kind of value a column holds
 * follows from its header name. Nothing is repaired: the first thing that does not fit throws
 * TMergeError, and no partial table is returned.
 */
#include "runner/sweep_merge.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "app/stats_table.h"
#include "platform/float_text.h"

namespace {

/// What a column of a sweep table holds, by its name in the header.
enum class TColumnKind { Text, Whole, Real, Counts };

/// The fields of a CSV line without its line break; none for an unterminated quote.
std::optional<std::vector<std::string_view>> SplitCsv(std::string_view line) {
    // The fields are views into Line and keep their quotes, so they are valid as long as its text
    // is. An empty line gives one empty field, and "a," gives "a" and an empty one; the result
    // therefore has a first field whenever there is a result.
    std::vector<std::string_view> fields;
    size_t at = 0;
    for (;;) {
        const size_t start = at;
        if (at < line.size() && line[at] == '"') {
            for (++at;; ++at) {
                if (at >= line.size()) {
                    return std::nullopt;
                }
                if (line[at] == '"') {
                    // A doubled quote stands for a quote inside the field, so both characters are
                    // passed and the field goes on.
                    if (at + 1 < line.size() && line[at + 1] == '"') {
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
            }
            // After the closing quote only a comma or the end of the line may follow: "a"b is
            // refused.
            if (at < line.size() && line[at] != ',') {
                return std::nullopt;
            }
        } else {
            at = std::min(line.find(',', at), line.size());
        }
        fields.push_back(line.substr(start, at - start));
        if (at >= line.size()) {
            return fields;
        }
        ++at;
    }
}

bool IsWhole(std::string_view field) {
    // "0" and "10" pass; an empty field, "-1" and "007" do not. The size is not limited here, so a
    // caller that needs the value must check for overflow itself.
    return !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos &&
           (field.size() == 1 || field.front() != '0');
}

bool IsReal(std::string_view field) {
    float value = 0.0f;
    return ReadFloat(field, value);
}

/// "ID:COUNT;ID:COUNT...", or empty.
bool IsCountList(std::string_view field) {
    if (field.empty()) {
        return true;
    }
    for (;;) {
        // "3:10;4:2" is checked as "3:10", then as "4:2". A semicolon at the end leaves an empty
        // pair without a colon, which is refused.
        const size_t end = std::min(field.find(';'), field.size());
        const std::string_view pair = field.substr(0, end);
        const size_t colon = pair.find(':');
        if (colon == std::string_view::npos || !IsWhole(pair.substr(0, colon)) ||
            !IsWhole(pair.substr(colon + 1))) {
            return false;
        }
        if (end == field.size()) {
            return true;
        }
        field.remove_prefix(end + 1);
    }
}

/// What a column of the kind must hold, for a refusal.
std::string_view Expected(TColumnKind kind) {
    switch (kind) {
    case TColumnKind::Whole:
        return "a whole number";
    case TColumnKind::Real:
        return "a number";
    case TColumnKind::Counts:
        return "a list of ID:COUNT";
    case TColumnKind::Text:
        break;
    }
    return "text";
}

// The names with a kind of their own are tested first, since any other name found in StatsHeader()
// counts as a whole number. Names unknown there, such as the vary_ columns, are text and accept
// any field.
TColumnKind KindOf(std::string_view name) {
    if (name == "run") {
        return TColumnKind::Whole;
    }
    if (name == "food_left") {
        return TColumnKind::Real;
    }
    if (name == "source_bites" || name == "nest_deliveries") {
        return TColumnKind::Counts;
    }
    const std::string header = StatsHeader();
    // The last character, the header's line feed, is cut off so that it does not stick to the last
    // name. The names are views into the local header, which must outlive them.
    const std::optional<std::vector<std::string_view>> names =
        SplitCsv(std::string_view(header).substr(0, header.size() - 1));
    for (const std::string_view known : *names) {
        if (known == name) {
            return TColumnKind::Whole;
        }
    }
    return TColumnKind::Text;
}

bool Holds(TColumnKind kind, std::string_view field) {
    switch (kind) {
    case TColumnKind::Text:
        return true;
    case TColumnKind::Whole:
        return IsWhole(field);
    case TColumnKind::Real:
        return IsReal(field);
    case TColumnKind::Counts:
        return IsCountList(field);
    }
    return false;
}

/// The run number of a row's first field, which must be a whole number from 1.
std::optional<int64_t> RunOf(std::string_view field) {
    int64_t run = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, run);
    // The checks complete each other: IsWhole refuses signs and leading zeros, so "01" cannot pass
    // as a second spelling of run 1, and from_chars reports a number too large for int64_t.
    if (!IsWhole(field) || error != std::errc() || stop != end || run < 1) {
        return std::nullopt;
    }
    return run;
}

struct TRow {
    std::string Text; ///< with a line feed, whatever ended it in its table
    // Points to the name in the caller's tables, which stay in place during the merge; used when a
    // later row has the same run.
    const std::string* Table;
    int64_t Line;
};

// The lines of a table, each without its line feed or carriage return and line feed.
class TTableLines {
public:
    explicit TTableLines(const TSweepTable& table) : table_(table) {}

    /// The next line; none at the end. Refuses one not ended by a line feed.
    std::optional<std::string_view> Next() {
        const std::string_view text = table_.Text;
        // A text that ends in a line feed is used up here, so no empty line follows the last row.
        if (at_ >= text.size()) {
            return std::nullopt;
        }
        ++line_;
        const size_t end = text.find('\n', at_);
        if (end == std::string_view::npos) {
            Fail("is not ended by a line feed");
        }
        std::string_view line = text.substr(at_, end - at_);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        at_ = end + 1;
        return line;
    }
    int64_t Line() const { return line_; }
    // Names the line Next() took last, so a row must be checked before the next one is fetched.
    [[noreturn]] void Fail(const std::string& what) const {
        throw TMergeError(table_.Name + ": line " + std::to_string(line_) + " " + what);
    }

private:
    const TSweepTable& table_;
    size_t at_ = 0;
    int64_t line_ = 0;
};

} // namespace

TMergeError::TMergeError(const std::string& message) : std::runtime_error(message) {}

// The first table sets the header and the column kinds, and the others must match it. Rows are
// checked and stored table by table, in whatever order they come, and put together at the end.
std::string MergeSweepTables(const std::vector<TSweepTable>& tables) {
    if (tables.empty()) {
        throw TMergeError("no table to merge");
    }
    std::string header;
    std::vector<TColumnKind> kinds;
    std::vector<std::string_view> names;
    std::map<int64_t, TRow> rows;
    for (const TSweepTable& table : tables) {
        TTableLines lines(table);
        // A text without a line feed is not passed to Next(), which would complain about the
        // line's end instead of saying that this is no sweep table.
        const std::optional<std::string_view> own =
            table.Text.find('\n') == std::string::npos ? std::nullopt : lines.Next();
        if (!own || !own->starts_with("run,")) {
            throw TMergeError(table.Name + ": not a sweep table (no header line starting with "
                                           "\"run,\")");
        }
        // An empty header marks the first table; once set it holds at least the line feed.
        if (header.empty()) {
            header = std::string(*own) + '\n';
            // These names are views into header, so header must not change from here on.
            names = *SplitCsv(std::string_view(header).substr(0, header.size() - 1));
            for (const std::string_view name : names) {
                kinds.push_back(KindOf(name));
            }
        } else if (std::string(*own) + '\n' != header) {
            // The header is compared with its line feed restored, so a table with other line ends
            // still matches.
            throw TMergeError(table.Name + ": its header differs from that of " +
                              tables.front().Name);
        }
        while (const std::optional<std::string_view> row = lines.Next()) {
            const std::optional<std::vector<std::string_view>> fields = SplitCsv(*row);
            if (!fields) {
                lines.Fail("has a quote that is not closed, or text after a closing quote");
            }
            const std::optional<int64_t> run = RunOf(fields->front());
            if (!run) {
                lines.Fail("has no run number");
            }
            // This must come before the loop below, which uses the header's column numbers to
            // index the row's fields.
            if (fields->size() != names.size()) {
                lines.Fail("has " + std::to_string(fields->size()) + " columns; the header has " +
                           std::to_string(names.size()));
            }
            // Starts at 1 because RunOf has already checked column 0.
            for (size_t i = 1; i < names.size(); ++i) {
                if (!Holds(kinds[i], (*fields)[i])) {
                    lines.Fail("has '" + std::string((*fields)[i].substr(0, 40)) +
                               "' in its column " + std::string(names[i]) + ", which holds " +
                               std::string(Expected(kinds[i])));
                }
            }
            // try_emplace leaves a row already there untouched, so the message can name the place
            // of the first one as well as this one.
            const auto [known, added] =
                rows.try_emplace(*run, TRow{std::string(*row) + '\n', &table.Name, lines.Line()});
            if (!added) {
                throw TMergeError("run " + std::to_string(*run) + " is in " + *known->second.Table +
                                  " (line " + std::to_string(known->second.Line) + ") and in " +
                                  table.Name + " (line " + std::to_string(lines.Line()) + ")");
            }
        }
    }
    std::string merged = header;
    int64_t expected = 1;
    for (const auto& [run, row] : rows) {
        // The keys ascend, so the first gap shows as a jump: runs 1, 2 and 4 fail at 4 with "run 3
        // is missing". Runs missing after the highest one cannot be noticed here. Tables with no
        // rows give the header alone.
        if (run != expected) {
            throw TMergeError("run " + std::to_string(expected) + " is missing");
        }
        merged += row.Text;
        ++expected;
    }
    return merged;
}

#include "runner/sweep_merge.h"

#include <charconv>
#include <map>
#include <optional>
#include <string_view>

namespace {

/// The run number at the start of a row: the digits before its first comma.
std::optional<int64_t> RunOf(std::string_view row) {
    const size_t comma = row.find(',');
    if (comma == std::string_view::npos || comma == 0 || row.front() == '0') {
        return std::nullopt;
    }
    int64_t run = 0;
    const char* end = row.data() + comma;
    const auto [stop, error] = std::from_chars(row.data(), end, run);
    if (error != std::errc() || stop != end || run < 1) {
        return std::nullopt;
    }
    return run;
}

struct TRow {
    std::string_view Text; ///< with its line feed
    const std::string* Table;
    int64_t Line;
};

} // namespace

TMergeError::TMergeError(const std::string& message) : std::runtime_error(message) {}

std::string MergeSweepTables(const std::vector<TSweepTable>& tables) {
    if (tables.empty()) {
        throw TMergeError("no table to merge");
    }
    std::string_view header;
    std::map<int64_t, TRow> rows;
    for (const TSweepTable& table : tables) {
        const std::string_view text = table.Text;
        const size_t headerEnd = text.find('\n');
        if (headerEnd == std::string_view::npos || !text.starts_with("run,")) {
            throw TMergeError(table.Name + ": not a sweep table (no header line starting with "
                                           "\"run,\")");
        }
        const std::string_view own = text.substr(0, headerEnd + 1);
        if (header.empty()) {
            header = own;
        } else if (own != header) {
            throw TMergeError(table.Name + ": its header differs from that of " +
                              tables.front().Name);
        }
        int64_t line = 1;
        for (size_t start = headerEnd + 1; start < text.size(); ++line) {
            const size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                throw TMergeError(table.Name + ": line " + std::to_string(line + 1) +
                                  " is not ended by a line feed");
            }
            const std::string_view row = text.substr(start, end + 1 - start);
            const std::optional<int64_t> run = RunOf(row);
            if (!run) {
                throw TMergeError(table.Name + ": line " + std::to_string(line + 1) +
                                  " has no run number");
            }
            const auto [known, added] = rows.try_emplace(*run, TRow{row, &table.Name, line + 1});
            if (!added) {
                throw TMergeError("run " + std::to_string(*run) + " is in " + *known->second.Table +
                                  " (line " + std::to_string(known->second.Line) + ") and in " +
                                  table.Name + " (line " + std::to_string(line + 1) + ")");
            }
            start = end + 1;
        }
    }
    std::string merged(header);
    int64_t expected = 1;
    for (const auto& [run, row] : rows) {
        if (run != expected) {
            throw TMergeError("run " + std::to_string(expected) + " is missing");
        }
        merged += row.Text;
        ++expected;
    }
    return merged;
}

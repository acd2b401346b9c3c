#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Joining the tables of a sweep's runs, written apart (--run K on other machines), into the
// table the whole sweep writes: one header, the rows in the order of their run column.

/// A table that does not fit the others; what() names its file.
class TMergeError : public std::runtime_error {
public:
    explicit TMergeError(const std::string& message);
};

/// A table to join: its file's name, for the messages, and its text.
struct TSweepTable {
    std::string Name;
    std::string Text;
};

/// The joined table; throws TMergeError for a table without a header, a header unlike the
/// first table's, a row without a run number or not ended by a line feed, a row with another
/// number of columns than the header, a quote not closed, a statistics column that does not
/// hold its kind of value (a whole number, the food left's number, the ID:COUNT lists), a run in
/// two rows, and a run missing between 1 and the highest. A table's lines may end in a carriage
/// return and a line feed; the joined table's end in a line feed alone.
std::string MergeSweepTables(const std::vector<TSweepTable>& tables);

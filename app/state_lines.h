#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text of a saved state line by line, and the reading of its fields. Every refusal is a
// TSavedStateError (app/saved_state.h) naming the line read last.

using TStateFields = std::vector<std::string_view>;

/// The fields of a line, split at every blank; an empty line is one empty field.
TStateFields SplitFields(std::string_view line);

/// Whether the field is exactly a decimal integer (an optional '-' and digits, nothing else) that
/// fits; Value gets it. Unlike the panel's lenient ReadWholeNumber, it reads no hexadecimal, no
/// blanks and no sign but '-'.
bool ReadDecimalInteger(std::string_view field, int64_t& value);

class TStateLines {
public:
    explicit TStateLines(std::string_view text) : text_(text) {}

    /// The next line, without its line feed; refuses the end of the text, which should have
    /// held What.
    std::string_view Next(std::string_view what);
    /// The fields of the next line, which must be a Name record of Count fields in all (0: any
    /// number).
    TStateFields Record(std::string_view name, size_t count = 0);
    /// Whether the next line is a Name record (its first field is Name); reads nothing.
    bool NextStartsWith(std::string_view name) const;
    /// The number of the line read last, from 1.
    int64_t Line() const { return line_; }
    bool AtEnd() const { return at_ >= text_.size(); }

    /// Refuses the line read last.
    [[noreturn]] void Fail(const std::string& message) const;
    /// A whole number from Min to Max; What names it in a refusal.
    int64_t Whole(std::string_view field, std::string_view what, int64_t min, int64_t max) const;
    int32_t Whole32(std::string_view field, std::string_view what, int64_t min = INT32_MIN,
                    int64_t max = INT32_MAX) const;
    /// An identity: a whole number from 0 to below Next, the one to be handed out next.
    int64_t Identity(std::string_view field, std::string_view what, int64_t next) const;
    /// A finite 32-bit float, read back to the bits it was written from.
    float Real(std::string_view field, std::string_view what) const;

private:
    std::string_view text_;
    size_t at_ = 0;
    int64_t line_ = 0;
};

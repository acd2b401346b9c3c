/*
 * Walks through a saved state's text line by line and turns single fields into checked values.
 * Next moves the cursor and counts the line, Record splits it and checks its name and field count,
 * and Whole, Identity and Real convert one field each. Their refusals go through Fail, which names
 * the line read last, so a field must be converted before the next line is read. Fields are views
 * into the text, which must outlive them.
 */
#include "app/state_lines.h"

#include <charconv>

#include "app/saved_state.h"
#include "app/shown_text.h"
#include "platform/float_text.h"

namespace {

/// An optional '-' and digits, however many.
bool IsWholeNumber(std::string_view field) {
    // A lone '-' leaves no digits and is refused.
    const std::string_view digits = !field.empty() && field[0] == '-' ? field.substr(1) : field;
    return !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

TStateFields SplitFields(std::string_view line) {
    TStateFields fields;
    size_t start = 0;
    for (;;) {
        const size_t end = line.find(' ', start);
        // The last field runs to the end of the line. "ant 7 " gives 'ant', '7' and an empty
        // field.
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

bool ReadDecimalInteger(std::string_view field, int64_t& value) {
    if (!IsWholeNumber(field)) {
        return false;
    }
    const char* end = field.data() + field.size();
    // IsWholeNumber has settled the form, so what can still fail here is a number beyond 64 bits.
    const auto [ptr, error] = std::from_chars(field.data(), end, value);
    return ptr == end && error == std::errc();
}

TSavedStateError::TSavedStateError(int64_t line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), Line(line) {}

// A line ends as a scenario's does: at a line feed, a carriage return and a line feed, or a
// carriage return alone.
std::string_view TStateLines::Next(std::string_view what) {
    ++line_;
    if (at_ >= text_.size()) {
        Fail("the state ends here, without its " + std::string(what));
    }
    const size_t found = text_.find_first_of("\r\n", at_);
    const size_t end = found == std::string_view::npos ? text_.size() : found;
    const std::string_view line = text_.substr(at_, end - at_);
    // A carriage return and a line feed together are skipped as one, or an empty line would appear
    // between them.
    at_ = end + (text_.substr(end, 2) == "\r\n" ? 2 : 1);
    return line;
}

bool TStateLines::NextStartsWith(std::string_view name) const {
    const std::string_view rest = text_.substr(at_);
    return rest.substr(0, name.size()) == name &&
           (rest.size() == name.size() || rest[name.size()] == ' ' || rest[name.size()] == '\n' ||
            rest[name.size()] == '\r');
}

TStateFields TStateLines::Record(std::string_view name, size_t count) {
    const TStateFields fields = SplitFields(Next("'" + std::string(name) + "' line"));
    // SplitFields gives at least one field, so fields[0] exists even for an empty line.
    if (fields[0] != name) {
        Fail("expected '" + std::string(name) + "', found " + Shown(fields[0]));
    }
    if (count != 0 && fields.size() != count) {
        Fail("'" + std::string(name) + "' takes " + std::to_string(count - 1) + " values, found " +
             std::to_string(fields.size() - 1));
    }
    return fields;
}

void TStateLines::Fail(const std::string& message) const {
    throw TSavedStateError(line_, message);
}

int64_t TStateLines::Whole(std::string_view field, std::string_view what, int64_t min,
                           int64_t max) const {
    // Tested apart from the range, so "99999999999999999999" is refused as out of range and not as
    // no whole number.
    if (!IsWholeNumber(field)) {
        Fail(std::string(what) + " is not a whole number: " + Shown(field));
    }
    int64_t value = 0;
    if (!ReadDecimalInteger(field, value) || value < min || value > max) {
        Fail(std::string(what) + " out of range: " + Shown(field) + " (" + std::to_string(min) +
             " to " + std::to_string(max) + ")");
    }
    return value;
}

int32_t TStateLines::Whole32(std::string_view field, std::string_view what, int64_t min,
                             int64_t max) const {
    return static_cast<int32_t>(Whole(field, what, min, max));
}

int64_t TStateLines::Identity(std::string_view field, std::string_view what, int64_t next) const {
    // Lets all 64-bit values through, so that the two tests below can give their own reasons.
    const int64_t id = Whole(field, what, INT64_MIN, INT64_MAX);
    if (id < 0) {
        Fail(std::string(what) + " must not be negative: " + Shown(field));
    }
    if (id >= next) {
        Fail(std::string(what) + " " + std::to_string(id) + " is not below the next identity, " +
             std::to_string(next));
    }
    return id;
}

float TStateLines::Real(std::string_view field, std::string_view what) const {
    float value = 0.0f;
    if (!ReadFloat(field, value)) {
        Fail(std::string(what) + " is not a finite number: " + Shown(field));
    }
    return value;
}

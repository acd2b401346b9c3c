/*
 * Sorts a program's arguments into options and operands by the caller's table, and formats such a
 * table as help text. The constructor does all the parsing and throws TUsageError at the first
 * argument that does not fit. Has and Value then only search what it recorded, after checking that
 * the name asked for is in the table. ReadDecimal is a separate step for callers that need a
 * number from a text.
 */
#include "platform/command_line.h"

#include <algorithm>
#include <charconv>

namespace {

// Names must match in full, as abbreviations are not resolved; if a name is listed twice, the
// first entry wins.
const TOptionSyntax* Find(std::span<const TOptionSyntax> options, std::string_view name) {
    const auto found = std::find_if(options.begin(), options.end(),
                                    [name](const TOptionSyntax& o) { return o.Name == name; });
    return found == options.end() ? nullptr : &*found;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string Describe(TUsageFault fault, std::string_view option, std::string_view value) {
    switch (fault) {
    case TUsageFault::UnknownOption:
        return "unknown option " + Quoted(option);
    case TUsageFault::UnexpectedValue:
        return "option " + Quoted(option) + " takes no value";
    case TUsageFault::MissingValue:
        // Here value is not what the user typed but the table's description of the value, passed
        // in by the parser.
        return "option " + Quoted(option) + " needs a value (" + std::string(value) + ")";
    case TUsageFault::Other:
        break;
    }
    return "bad option " + Quoted(option);
}

std::string Synopsis(const TOptionSyntax& option) {
    return option.Value.empty() ? std::string(option.Name)
                                : std::string(option.Name) + " " + std::string(option.Value);
}

/// The width of UTF-8 text in columns: one per character.
size_t Columns(std::string_view text) {
    // Counts the bytes that are not UTF-8 continuation bytes, so a two-byte letter takes one
    // column and the padding still lines up.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start < text.size()) {
        // After the last word find returns npos, which min cuts to the text's end; start then
        // passes the end and the loop stops. Repeated spaces give no empty words.
        const size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            words.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return words;
}

} // namespace

TUsageError::TUsageError(TUsageFault fault, std::string_view option, std::string_view value)
    : std::runtime_error(Describe(fault, option, value)), Fault(fault), Option(option),
      Value(value) {}

TUsageError::TUsageError(const std::string& message)
    : std::runtime_error(message), Fault(TUsageFault::Other) {}

TCommandLine::TCommandLine(std::span<const TOptionSyntax> options,
                           const std::vector<std::string>& arguments)
    : options_(options) {
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" and an empty argument are operands too, as is everything after the first
        // "--".
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            operands_.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const size_t equals = argument.find('=');
        // Without an equals sign the count is npos and the whole argument is the name. Only the
        // first sign splits: "--a=b=c" is "--a" with the value "b=c".
        const std::string_view name = std::string_view(argument).substr(0, equals);
        const TOptionSyntax* option = Find(options_, name);
        if (option == nullptr) {
            throw TUsageError(TUsageFault::UnknownOption, name);
        }
        if (option->Value.empty()) {
            if (equals != std::string::npos) {
                throw TUsageError(TUsageFault::UnexpectedValue, name);
            }
            given_.push_back({option->Name, {}});
        } else if (equals != std::string::npos) {
            given_.push_back({option->Name, argument.substr(equals + 1)});
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, even "--" or another option's
            // name, and the increment keeps the loop from reading it again.
            given_.push_back({option->Name, arguments[++i]});
        } else {
            throw TUsageError(TUsageFault::MissingValue, name, option->Value);
        }
    }
}

void TCommandLine::CheckKnown(std::string_view name) const {
    if (Find(options_, name) == nullptr) {
        // Asking for an unlisted name is an error in the calling program, so it is a logic_error
        // and not the TUsageError that bad user input raises.
        throw std::logic_error("option " + Quoted(name) + " is not in the table");
    }
}

bool TCommandLine::Has(std::string_view name) const {
    CheckKnown(name);
    return std::any_of(given_.begin(), given_.end(),
                       [name](const TGiven& given) { return given.Name == name; });
}

std::optional<std::string> TCommandLine::Value(std::string_view name) const {
    CheckKnown(name);
    // Searched from the back, so the last of several occurrences wins.
    const auto last = std::find_if(given_.rbegin(), given_.rend(),
                                   [name](const TGiven& given) { return given.Name == name; });
    if (last == given_.rend()) {
        return std::nullopt;
    }
    return last->Value;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
    // The program name is skipped; the test also covers an argc of 0, where argv + 1 would lie
    // past the end.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::optional<uint64_t> ReadDecimal(std::string_view text, uint64_t min, uint64_t max) {
    // An unsigned reading refuses a sign and an empty text of itself.
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first non-digit, so stop != end refuses "12x"; a number beyond 64
    // bits comes back as an error. Both bounds are inclusive.
    if (error != std::errc() || stop != end || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

std::string FormatHelpRows(const std::vector<THelpRow>& rows) {
    constexpr size_t Indent = 2;
    constexpr size_t Column = 24;
    constexpr size_t LineWidth = 79;
    std::string text;
    for (const THelpRow& row : rows) {
        std::string line = std::string(Indent, ' ') + row.Synopsis;
        // Two spaces must separate the synopsis from its help. With the indent, 20 columns just
        // fit (2 + 20 + 2 = 24); from 21 on the synopsis gets a line of its own, and the help
        // starts on the next.
        if (Columns(line) + 2 > Column) {
            text += line + "\n";
            line.clear();
        }
        // The subtraction cannot wrap below zero, as the line is now either empty or at most 22
        // columns wide.
        line += std::string(Column - Columns(line), ' ');
        bool first = true;
        for (const std::string_view word : Words(row.Help)) {
            // The first word on a line is placed without a width test, so a word too long for the
            // help column runs past the limit instead of leaving an empty line before it.
            if (!first && Columns(line) + 1 + Columns(word) > LineWidth) {
                text += line + "\n";
                line = std::string(Column, ' ');
                first = true;
            }
            line += (first ? "" : " ") + std::string(word);
            first = false;
        }
        text += line + "\n";
    }
    return text;
}

std::string FormatOptions(std::span<const TOptionSyntax> options) {
    std::vector<THelpRow> rows;
    for (const TOptionSyntax& option : options) {
        rows.push_back({Synopsis(option), option.Help});
    }
    return FormatHelpRows(rows);
}

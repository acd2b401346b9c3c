#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A program's command line read against its table of options, the same table its help is
// written from. An option is "--name" alone (a switch) or "--name VALUE" or "--name=VALUE". An
// argument without a leading dash, or "-" alone, is an operand, and so is every argument after
// "--".

struct TOptionSyntax {
    std::string_view Name;  ///< with its two dashes
    std::string_view Value; ///< the value's name in the help, e.g. "FILE"; empty for a switch
    std::string_view Help;  ///< what it does; the help wraps it
};

enum class TUsageFault { UnknownOption, UnexpectedValue, MissingValue, Other };

/// A command line that does not fit; what() is one line without the program's name. The table's
/// faults are worded in English, and a program that words its own messages reads the fault and
/// the option.
class TUsageError : public std::runtime_error {
public:
    TUsageError(TUsageFault fault, std::string_view option, std::string_view value = {});
    /// A fault the program finds itself (Other), such as a missing operand.
    explicit TUsageError(const std::string& message);

    TUsageFault Fault;
    std::string Option; ///< as it was given, without "=VALUE"
    std::string Value;  ///< MissingValue: the value's name in the table
};

class TCommandLine {
public:
    /// Reads Arguments (without the program's name); throws TUsageError for an unknown option,
    /// a switch with a value or an option without its value.
    TCommandLine(std::span<const TOptionSyntax> options, const std::vector<std::string>& arguments);

    /// Whether the option was given; throws std::logic_error for a name not in the table.
    bool Has(std::string_view name) const;
    /// The value of the option's last occurrence; throws std::logic_error for a name not in the
    /// table.
    std::optional<std::string> Value(std::string_view name) const;
    const std::vector<std::string>& Operands() const { return operands_; }

private:
    struct TGiven {
        std::string_view Name;
        std::string Value;
    };

    void CheckKnown(std::string_view name) const;

    std::span<const TOptionSyntax> options_;
    std::vector<TGiven> given_;
    std::vector<std::string> operands_;
};

/// The arguments after the program's name.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

/// The value of a whole number written in decimal digits alone (no sign, no blanks) from Min to
/// Max; none for any other text.
std::optional<uint64_t> ReadDecimal(std::string_view text, uint64_t min, uint64_t max);

/// A help entry: what is typed, then what it does.
struct THelpRow {
    std::string Synopsis;
    std::string_view Help;
};

/// The rows as help lines: the synopsis indented by two, the help in one column from the 25th
/// on, wrapped at word boundaries to 79 columns; a synopsis too wide for the column puts its help
/// on the next line.
std::string FormatHelpRows(const std::vector<THelpRow>& rows);

/// The options as help rows, "--name VALUE" and its help.
std::string FormatOptions(std::span<const TOptionSyntax> options);

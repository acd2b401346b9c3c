/*
 * Turns the text of a sweep file into axes and commands, and works out any run from its number
 * alone. The TSweep constructor gathers the vary lines and multiplies their value counts into the
 * run count; Run turns a number back into one value per axis, and CommandsOf puts these values
 * into the paths. No list of runs is stored, so a large sweep costs no more memory than its text
 * needs. ReadSweep also checks that no two runs write the same file.
 */
#include "runner/sweep_file.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/command_line.h"
#include "platform/file_identity.h"

namespace {

// FindName accepts only the names listed here, so a new name must be added here as well as to
// SweepNameText and the switch in TSweep::Run.
constexpr TSweepName Names[] = {TSweepName::Ants, TSweepName::Randomness, TSweepName::Speed,
                                TSweepName::Seed};

/// The names as a list for a message: "a, b or c".
std::string NameList() {
    std::string list;
    for (size_t i = 0; i < std::size(Names); ++i) {
        // The last name is joined by "or", the middle ones by commas: "ants, randomness, speed or
        // seed".
        list += i == 0 ? "" : i + 1 == std::size(Names) ? " or " : ", ";
        list += SweepNameText(Names[i]);
    }
    return list;
}

std::optional<TSweepName> FindName(std::string_view word) {
    for (const TSweepName name : Names) {
        if (word == SweepNameText(name)) {
            return name;
        }
    }
    return std::nullopt;
}

/// A seed: decimal digits alone, at most 4294967295, as --seed reads it.
uint32_t ReadSeedValue(const std::string& text, int64_t line) {
    // The upper bound is the largest uint32_t, so the cast below loses nothing.
    const std::optional<uint64_t> seed = ReadDecimal(text, 0, UINT32_MAX);
    if (!seed) {
        throw TScenarioError(line, "a seed is a whole number from 0 to 4294967295, not '" +
                                       text.substr(0, 40) + "'");
    }
    return static_cast<uint32_t>(*seed);
}

TSweepAxis ReadAxis(const std::vector<std::string>& tokens, int64_t line) {
    // The first token is the word "vary" itself: one token means that the name is missing, two
    // that the values are.
    if (tokens.size() < 2) {
        throw TScenarioError(line, "missing name, expected: vary NAME VALUE...");
    }
    const std::optional<TSweepName> name = FindName(tokens[1]);
    if (!name) {
        throw TScenarioError(line, "unknown vary name '" + tokens[1].substr(0, 40) + "' (" +
                                       NameList() + ")");
    }
    if (tokens.size() < 3) {
        throw TScenarioError(line, "vary " + std::string(SweepNameText(*name)) + " has no values");
    }
    TSweepAxis axis{.Name = *name, .Values = {tokens.begin() + 2, tokens.end()}, .Line = line};
    for (const std::string& value : axis.Values) {
        if (value.find('\0') != std::string::npos) {
            throw TScenarioError(line, "a value contains a NUL byte");
        }
        if (*name == TSweepName::Seed) {
            // Called only for its exception, so that a bad seed is refused while reading. The text
            // is kept, and Run converts it again; values of the other names are not checked for
            // their range here.
            ReadSeedValue(value, line);
        }
    }
    return axis;
}

} // namespace

bool WritesFile(TCommandKind kind) {
    switch (kind) {
    case TCommandKind::Dump:
    case TCommandKind::Snapshot:
    case TCommandKind::Ant:
    case TCommandKind::Mask:
    case TCommandKind::Save:
    case TCommandKind::Film:
    case TCommandKind::Frames:
    case TCommandKind::Stats:
        return true;
    case TCommandKind::Tick:
    case TCommandKind::Press:
    case TCommandKind::Apply:
    // Load has a path too, but reads it, so runs may share it.
    case TCommandKind::Load:
        return false;
    }
    return false;
}

std::string_view SweepNameText(TSweepName name) {
    switch (name) {
    case TSweepName::Ants:
        return "ants";
    case TSweepName::Randomness:
        return "randomness";
    case TSweepName::Speed:
        return "speed";
    case TSweepName::Seed:
        return "seed";
    }
    return "?";
}

TSweep::TSweep(std::string_view text) {
    // The vary lines first, then the commands, each under its own line number.
    std::vector<std::pair<std::string_view, int64_t>> commandLines;
    // Command lines are only collected in this pass and parsed after it, so a mistake in a vary
    // line is reported before one in a command.
    ForEachScenarioLine(text, [this, &commandLines](std::string_view content, int64_t line) {
        if (IsEmptyScenarioLine(content)) {
            return;
        }
        const std::vector<std::string> tokens = ScenarioTokens(content, line);
        if (tokens.front() != "vary") {
            commandLines.emplace_back(content, line);
            return;
        }
        if (!commandLines.empty()) {
            throw TScenarioError(line, "a vary line after the first command (line " +
                                           std::to_string(commandLines.front().second) +
                                           "); the vary lines come first");
        }
        TSweepAxis axis = ReadAxis(tokens, line);
        for (const TSweepAxis& other : axes_) {
            if (other.Name == axis.Name) {
                throw TScenarioError(line, std::string(SweepNameText(axis.Name)) +
                                               " is varied twice (first at line " +
                                               std::to_string(other.Line) + ")");
            }
        }
        const auto values = static_cast<int64_t>(axis.Values.size());
        // Dividing the limit avoids a product that could overflow. With 300000 runs so far,
        // 1000000 / 300000 is 3, so three more values fit (900000 runs) and four are refused. The
        // divisor is never zero, because ReadAxis refuses a line without values.
        if (values > MaxSweepRuns / runCount_) {
            throw TScenarioError(line, "the sweep has more than " + std::to_string(MaxSweepRuns) +
                                           " runs");
        }
        runCount_ *= values;
        axes_.push_back(std::move(axis));
    });
    for (const auto& [content, line] : commandLines) {
        // Empty lines were left out above, so the result is taken as a command without a test.
        commands_.push_back(*ParseScenarioLine(content, line));
    }
}

TSweepRun TSweep::Run(int64_t number) const {
    TSweepRun run;
    run.Number = number;
    run.Varied.resize(axes_.size());
    // The last vary line varies fastest: its value is the lowest digit of the run's index.
    auto rest = number - 1;
    // Works like reading digits, each axis with its own base. With two ants values and then three
    // seeds, run 5 has index 4: 4 % 3 = 1 picks the second seed, 4 / 3 leaves 1, and 1 % 2 = 1
    // picks the second ants value. Names that are not varied keep the defaults of TSweepRun.
    for (size_t i = axes_.size(); i-- > 0;) {
        const TSweepAxis& axis = axes_[i];
        const auto count = static_cast<int64_t>(axis.Values.size());
        const std::string& value = axis.Values[static_cast<size_t>(rest % count)];
        rest /= count;
        run.Varied[i] = value;
        switch (axis.Name) {
        case TSweepName::Ants:
            run.Texts.AntCount = value;
            break;
        case TSweepName::Randomness:
            run.Texts.Randomness = value;
            break;
        case TSweepName::Speed:
            run.Texts.Speed = value;
            break;
        case TSweepName::Seed:
            run.Seed = ReadSeedValue(value, axis.Line);
            break;
        }
    }
    return run;
}

std::vector<TCommand> TSweep::CommandsOf(const TSweepRun& run) const {
    // Works on a copy, so the stored commands keep their placeholders for the next run. Paths to
    // load are filled in as well, so each run can load a file of its own.
    std::vector<TCommand> commands = commands_;
    for (TCommand& command : commands) {
        if (!command.Path.empty()) {
            command.Path = FillSweepPath(command.Path, run);
        }
    }
    return commands;
}

size_t TSweep::WrittenPathCount() const {
    size_t count = 0;
    for (const TCommand& command : commands_) {
        // Counts commands, not different files: two dumps to one path count as two.
        count += WritesFile(command.Kind) ? 1 : 0;
    }
    return count;
}

std::string FillSweepPath(std::string_view path, const TSweepRun& run) {
    const std::pair<std::string_view, std::string> fields[] = {
        {"{run}", std::to_string(run.Number)}, {"{seed}", std::to_string(run.Seed)},
        {"{ants}", run.Texts.AntCount},        {"{randomness}", run.Texts.Randomness},
        {"{speed}", run.Texts.Speed},
    };
    std::string filled;
    size_t i = 0;
    // One pass from left to right; an inserted value is not searched for fields again. With seed
    // 7, "a{seed}_{x}" becomes "a7_{x}", since an unknown field is copied character by character.
    // Values go in as typed, so "0.20" is not shortened.
    while (i < path.size()) {
        bool replaced = false;
        for (const auto& [field, value] : fields) {
            if (path.substr(i).starts_with(field)) {
                filled += value;
                i += field.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            filled += path[i++];
        }
    }
    return filled;
}

void CheckSweepPaths(const TSweep& sweep) {
    struct TWriter {
        int64_t Run;
        int64_t Line;
    };
    std::unordered_map<std::string, TWriter> writers;
    TFileKeys keys;
    for (int64_t number = 1; number <= sweep.RunCount(); ++number) {
        const TSweepRun run = sweep.Run(number);
        for (const TCommand& command : sweep.Commands()) {
            if (!WritesFile(command.Kind)) {
                continue;
            }
            const std::string path = FillSweepPath(command.Path, run);
            // try_emplace keeps the first writer of a file, so the message can name both runs and
            // both lines. The key comes from the filled path, since two runs differ only after
            // filling.
            const auto [known, added] =
                writers.try_emplace(keys.Of(path), TWriter{number, command.Line});
            // One run may write a file more than once; only a different run is refused. A fixed
            // path in a sweep of several runs therefore fails at run 2.
            if (!added && known->second.Run != number) {
                throw TScenarioError(command.Line,
                                     "runs " + std::to_string(known->second.Run) + " and " +
                                         std::to_string(number) + " would both write '" +
                                         path.substr(0, 80) + "' (line " +
                                         std::to_string(known->second.Line) +
                                         "); put {run} or the varied names into the path");
            }
        }
    }
}

TSweep ReadSweep(std::string_view text) {
    TSweep sweep(text);
    CheckSweepPaths(sweep);
    return sweep;
}

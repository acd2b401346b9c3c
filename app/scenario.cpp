/*
 * Reads and writes scenarios, texts with one command on a line. ParseScenario cuts the text into
 * lines, passes over blank and comment lines, and has ParseCommandLine split the others into
 * tokens, find the command in CommandTable and read its arguments; what does not fit is thrown as
 * TScenarioError with its line. FormatCommand goes the opposite way and quotes texts so that
 * SplitTokens gives them back unchanged. ReadScenarioFile fetches the text within limits on its
 * size, and ParseRecordedScenario puts up with a last line that was broken off.
 */
#include "app/scenario.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "app/shown_text.h"
#include "platform/input_file.h"

namespace {

// The table below spells the limit out as text, so a new MaxTickCount stops the build until the
// help is changed with it.
static_assert(MaxTickCount == 1000000000, "the help of tick names the limit");

// Every command in the order the help lists them. Its string views are relocated once, when the
// program is loaded, and never written after that.
constexpr TCommandSyntax CommandTable[] = {
    {"tick", TCommandKind::Tick, 1, "tick N", "run N ticks (0 to 1000000000)"},
    {"press", TCommandKind::Press, 3, "press X Y TOOL",
     "a mouse press at X Y; TOOL is obstacle, food, nest, scare or remove"},
    {"apply", TCommandKind::Apply, 3, "apply \"ANTS\" \"RANDOMNESS\" \"SPEED\"",
     "the \"Anwenden\" button with these three field texts"},
    {"dump", TCommandKind::Dump, 1, "dump FILE", "write the whole state as text"},
    {"snapshot", TCommandKind::Snapshot, 1, "snapshot FILE [view VIEW]",
     "write the current frame as PNG; with a view (natur, wissen or gespraeche), its picture",
     true},
    {"ant", TCommandKind::Ant, 2, "ant ID FILE",
     "write the figures of the ant with identity ID as the inspector shows them, as CSV: a "
     "header and one line"},
    {"mask", TCommandKind::Mask, 1, "mask FILE", "write the start mask as plain PBM"},
    {"save", TCommandKind::Save, 1, "save FILE",
     "write the whole state, from which load goes on exactly"},
    {"load", TCommandKind::Load, 1, "load FILE",
     "replace the garden by the one saved in FILE; a bad file is refused"},
    {"film", TCommandKind::Film, 5, "film FILE every K frames N [view VIEW]",
     "run K * N ticks, writing every K-th frame (the first after the first tick) as a looping "
     "GIF that plays 30 ticks per second; the next command follows its last tick",
     true},
    {"frames", TCommandKind::Frames, 5, "frames DIR every K frames N [view VIEW]",
     "the same ticks, writing the frames as DIR/000000.png, DIR/000001.png, ...", true},
    {"stats", TCommandKind::Stats, 3, "stats FILE every N",
     "start a CSV time series of the colony's counts and census, one row after every N-th tick "
     "of the tick, film and frames commands; it ends at the next stats command or at the end"},
};

/// The tool names in the order of TTool.
constexpr char ToolNames[][9] = {"obstacle", "food", "nest", "scare", "remove"};

// Lines cut by ForEachScenarioLine hold no carriage return; it counts as a blank for lines that
// come in directly through ScenarioTokens or ParseScenarioLine.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

/// The tokens of one line; a quoted token loses its quotes and escapes.
std::vector<std::string> SplitTokens(std::string_view line, int64_t lineNumber) {
    std::vector<std::string> tokens;
    size_t i = 0;
    for (;;) {
        while (i < line.size() && IsBlank(line[i])) {
            ++i;
        }
        // Reached after the last token as well as on a line of blanks, which gives an empty list.
        if (i == line.size()) {
            return tokens;
        }
        std::string token;
        // Only a quoted token can be empty: "" gives a token without characters, while a bare one
        // has at least one.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size() && !closed) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                } else if (c != '\\') {
                    token += c;
                } else if (i == line.size()) {
                    // A backslash at the very end has nothing to escape. Closed is still false, so
                    // the line is reported as an unterminated string.
                    break;
                } else if (line[i] == '"' || line[i] == '\\') {
                    token += line[i++];
                } else {
                    // The index is already past the backslash, so i - 1 shows it together with the
                    // character after it.
                    throw TScenarioError(lineNumber, "bad escape " + Shown(line.substr(i - 1, 2)) +
                                                         " in a string (only \\\" and \\\\)");
                }
            }
            if (!closed) {
                throw TScenarioError(lineNumber, "unterminated string");
            }
            // Without this, "a"b would be read as the two tokens a and b.
            if (i < line.size() && !IsBlank(line[i])) {
                throw TScenarioError(lineNumber, "a blank must follow the closing quote");
            }
        } else {
            const size_t start = i;
            while (i < line.size() && !IsBlank(line[i])) {
                // A bare token cannot turn into a quoted one halfway: ab"c" is refused, and the
                // message shows ab" up to the quote.
                if (line[i] == '"') {
                    throw TScenarioError(lineNumber, "unexpected quote in " +
                                                         Shown(line.substr(start, i + 1 - start)));
                }
                token += line[i++];
            }
        }
        tokens.push_back(std::move(token));
    }
}

enum class TNumberError { None, NotANumber, TooSmall, TooLarge };

/// A decimal whole number with an optional sign, nothing else in the token.
TNumberError ReadInteger(std::string_view text, int64_t& value) {
    std::string_view digits = text;
    // from_chars takes a minus but no plus, so the plus is removed first. After that "+-5" would
    // pass as -5, which is why a minus behind it is refused here.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            return TNumberError::NotANumber;
        }
    }
    if (digits.empty()) {
        return TNumberError::NotANumber;
    }
    const char* end = digits.data() + digits.size();
    const auto [ptr, error] = std::from_chars(digits.data(), end, value);
    // Asked before the range: from_chars passes over all the digits even when the number is too
    // big, so a long row of digits with a letter behind it is not a number rather than too large.
    if (ptr != end) {
        return TNumberError::NotANumber;
    }
    if (error == std::errc::result_out_of_range) {
        // On overflow from_chars leaves the value untouched, so only the sign tells which end was
        // passed.
        return digits.front() == '-' ? TNumberError::TooSmall : TNumberError::TooLarge;
    }
    return error == std::errc() ? TNumberError::None : TNumberError::NotANumber;
}

// Zero ticks are allowed, unlike in ReadCount, which starts at 1.
int64_t ReadTickCount(const std::string& token, int64_t lineNumber) {
    int64_t value = 0;
    const TNumberError error = ReadInteger(token, value);
    if (error == TNumberError::NotANumber) {
        throw TScenarioError(lineNumber, "not a whole number: " + Shown(token));
    }
    // Both parts are needed: a number below the range of int64_t leaves value at 0, which alone
    // would look valid.
    if (error == TNumberError::TooSmall || value < 0) {
        throw TScenarioError(lineNumber, "tick count must not be negative: " + Shown(token));
    }
    if (error == TNumberError::TooLarge || value > MaxTickCount) {
        throw TScenarioError(lineNumber, "tick count too large: " + Shown(token) + " (at most " +
                                             std::to_string(MaxTickCount) + ")");
    }
    return value;
}

// Any int32_t passes, negative ones too; whether the point lies on the field is not asked here.
int32_t ReadCoordinate(const std::string& token, int64_t lineNumber) {
    int64_t value = 0;
    const TNumberError error = ReadInteger(token, value);
    if (error == TNumberError::NotANumber) {
        throw TScenarioError(lineNumber, "not a whole number: " + Shown(token));
    }
    if (error != TNumberError::None || value < INT32_MIN || value > INT32_MAX) {
        throw TScenarioError(lineNumber, "coordinate out of range: " + Shown(token));
    }
    return static_cast<int32_t>(value);
}

TTool ReadTool(const std::string& token, int64_t lineNumber) {
    // The place in the list becomes the number of the tool: "nest" is found at index 2 and gives
    // the TTool with the value 2. The names must match exactly, in small letters.
    for (size_t i = 0; i < std::size(ToolNames); ++i) {
        if (token == ToolNames[i]) {
            return static_cast<TTool>(i);
        }
    }
    throw TScenarioError(lineNumber, "unknown tool " + Shown(token) +
                                         " (obstacle, food, nest, scare or remove)");
}

std::string ReadPath(const std::string& token, int64_t lineNumber) {
    if (token.empty()) {
        throw TScenarioError(lineNumber, "empty file name");
    }
    // C functions such as fopen stop at the first NUL, so a longer name would open a different
    // file from the one written.
    if (token.find('\0') != std::string::npos) {
        throw TScenarioError(lineNumber, "file name contains a NUL byte");
    }
    return token;
}

/// The command names as a list for a message: "a, b or c".
std::string CommandList() {
    std::string list;
    const size_t count = std::size(CommandTable);
    for (size_t i = 0; i < count; ++i) {
        list += i == 0 ? "" : i + 1 == count ? " or " : ", ";
        list += CommandTable[i].Name;
    }
    return list;
}

// Names count only as the table spells them, so "Tick" is unknown. The message lists the whole
// table and thus follows it when a command is added.
TCommandSyntax FindSyntax(const std::string& name, int64_t lineNumber) {
    for (const TCommandSyntax& syntax : CommandTable) {
        if (name == syntax.Name) {
            return syntax;
        }
    }
    throw TScenarioError(lineNumber, "unknown command " + Shown(name) + " (" + CommandList() + ")");
}

/// The word Word, in small letters or in capitals.
void ReadWord(const std::string& token, std::string_view word, int64_t lineNumber) {
    std::string capitals(word);
    for (char& c : capitals) {
        // Shifts a letter by its distance from 'a', so the word must consist of the letters a to z
        // only. Mixed forms such as "Every" are refused.
        c = static_cast<char>(c - 'a' + 'A');
    }
    if (token != word && token != capitals) {
        throw TScenarioError(lineNumber, "expected the word '" + std::string(word) + "', found " +
                                             Shown(token));
    }
}

// For counts that have to be at least 1; What only names the value in the message. ReadFilming
// relies on the lower limit when it divides by the frame count.
int64_t ReadCount(const std::string& token, int64_t lineNumber, std::string_view what,
                  int64_t max) {
    int64_t value = 0;
    const TNumberError error = ReadInteger(token, value);
    if (error == TNumberError::NotANumber) {
        throw TScenarioError(lineNumber, "not a whole number: " + Shown(token));
    }
    if (error != TNumberError::None || value < 1 || value > max) {
        throw TScenarioError(lineNumber, std::string(what) + " out of range: " + Shown(token) +
                                             " (1 to " + std::to_string(max) + ")");
    }
    return value;
}

/// "every K frames N" from the tokens at First.
void ReadFilming(const std::vector<std::string>& tokens, size_t first, int64_t lineNumber,
                 TCommand& command) {
    // The four tokens are read without a look at their number. ParseCommandLine has made sure of
    // the five arguments the table demands for film and frames, which fill tokens 1 to 5.
    ReadWord(tokens[first], "every", lineNumber);
    command.Every = ReadCount(tokens[first + 1], lineNumber, "ticks per frame", MaxTickCount);
    ReadWord(tokens[first + 2], "frames", lineNumber);
    command.Frames = ReadCount(tokens[first + 3], lineNumber, "frame count", MaxFilmFrames);
    // Dividing avoids a product that would have to be guarded against overflow, and it is exact
    // for whole numbers: with 3 frames and a limit of 1000000000, Every may be up to 333333333,
    // which makes 999999999 ticks.
    if (command.Every > MaxTickCount / command.Frames) {
        throw TScenarioError(lineNumber, std::to_string(command.Frames) + " frames, one every " +
                                             std::to_string(command.Every) +
                                             " ticks, are more than " +
                                             std::to_string(MaxTickCount) + " ticks");
    }
}

TView ReadView(const std::string& token, int64_t lineNumber) {
    if (const std::optional<TView> view = ViewOfName(token)) {
        return *view;
    }
    throw TScenarioError(lineNumber,
                         "unknown view " + Shown(token) + " (natur, wissen or gespraeche)");
}

// Takes 0 to INT64_MAX; whether an ant with this identity exists is not asked here.
int64_t ReadAntId(const std::string& token, int64_t lineNumber) {
    int64_t value = 0;
    const TNumberError error = ReadInteger(token, value);
    if (error == TNumberError::NotANumber) {
        throw TScenarioError(lineNumber, "not a whole number: " + Shown(token));
    }
    if (error != TNumberError::None || value < 0) {
        throw TScenarioError(lineNumber, "ant identity out of range: " + Shown(token) + " (0 to " +
                                             std::to_string(INT64_MAX) + ")");
    }
    return value;
}

/// The command of a line that is not empty.
TCommand ParseCommandLine(std::string_view line, int64_t lineNumber) {
    // The line must have at least one token, or tokens[0] would not exist. ParseScenarioLine sees
    // to that by sorting out blank and comment lines first.
    std::vector<std::string> tokens = SplitTokens(line, lineNumber);
    const TCommandSyntax syntax = FindSyntax(tokens[0], lineNumber);
    // The command name is no argument, hence the - 1. Too many arguments are looked for further
    // down, once a view has been cut off.
    if (tokens.size() - 1 < syntax.Arguments) {
        throw TScenarioError(lineNumber,
                             "missing argument, expected: " + std::string(syntax.Usage));
    }
    TCommand command;
    command.Kind = syntax.Kind;
    command.Line = lineNumber;
    // A view can only stand right behind the fixed arguments: film has 5 of them, so the word is
    // token 6 and the name token 7. Any other word in that place ends up as an extra argument
    // below.
    if (syntax.TakesView && tokens.size() - 1 > syntax.Arguments &&
        (tokens[syntax.Arguments + 1] == "view" || tokens[syntax.Arguments + 1] == "VIEW")) {
        if (tokens.size() - 1 == syntax.Arguments + 1) {
            throw TScenarioError(lineNumber,
                                 "missing view name, expected: " + std::string(syntax.Usage));
        }
        command.View = ReadView(tokens[syntax.Arguments + 2], lineNumber);
        if (tokens.size() - 1 > syntax.Arguments + 2) {
            throw TScenarioError(lineNumber, "extra argument " +
                                                 Shown(tokens[syntax.Arguments + 3]) +
                                                 ", expected: " + std::string(syntax.Usage));
        }
        // Removes the word and the name of the view, so that the check below counts only the fixed
        // arguments.
        tokens.resize(syntax.Arguments + 1);
    }
    if (tokens.size() - 1 > syntax.Arguments) {
        throw TScenarioError(lineNumber, "extra argument " + Shown(tokens[syntax.Arguments + 1]) +
                                             ", expected: " + std::string(syntax.Usage));
    }
    switch (syntax.Kind) {
    case TCommandKind::Tick:
        command.Ticks = ReadTickCount(tokens[1], lineNumber);
        break;
    case TCommandKind::Press:
        command.X = ReadCoordinate(tokens[1], lineNumber);
        command.Y = ReadCoordinate(tokens[2], lineNumber);
        command.Tool = ReadTool(tokens[3], lineNumber);
        break;
    case TCommandKind::Apply:
        // The texts are taken as typed, even empty ones; whether they are numbers is not checked
        // here.
        command.Texts = {.AntCount = tokens[1], .Randomness = tokens[2], .Speed = tokens[3]};
        break;
    case TCommandKind::Dump:
    case TCommandKind::Snapshot:
    case TCommandKind::Mask:
    case TCommandKind::Save:
    case TCommandKind::Load:
        command.Path = ReadPath(tokens[1], lineNumber);
        break;
    case TCommandKind::Ant:
        command.AntId = ReadAntId(tokens[1], lineNumber);
        command.Path = ReadPath(tokens[2], lineNumber);
        break;
    case TCommandKind::Film:
    case TCommandKind::Frames:
        command.Path = ReadPath(tokens[1], lineNumber);
        // The path is token 1, so "every" is expected at token 2.
        ReadFilming(tokens, 2, lineNumber, command);
        break;
    case TCommandKind::Stats:
        command.Path = ReadPath(tokens[1], lineNumber);
        ReadWord(tokens[2], "every", lineNumber);
        command.Every = ReadCount(tokens[3], lineNumber, "ticks per row", MaxTickCount);
        break;
    }
    return command;
}

// A last line without a break ends at the end of the text.
size_t LineBreakAt(std::string_view text, size_t start) {
    const size_t end = text.find_first_of("\r\n", start);
    return end == std::string_view::npos ? text.size() : end;
}

// A carriage return with a line feed behind it is one break, either of them alone is one too: in
// "a\r\nb" the break at 1 leads to 3. For a line that ends with the text the result is one past
// its size, which ends the loop of ForEachScenarioLine.
size_t AfterLineBreak(std::string_view text, size_t end) {
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
        return end + 2;
    }
    return end + 1;
}

} // namespace

// The view stays good for the whole run, since the table is a constant of the program.
std::span<const TCommandSyntax> ScenarioCommands() {
    return CommandTable;
}

// The message carries the line for the reader, while Line keeps the bare number that
// ParseRecordedScenario compares.
TScenarioError::TScenarioError(int64_t line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), Line(line) {}

std::string_view CommandName(TCommandKind kind) {
    for (const TCommandSyntax& syntax : CommandTable) {
        if (syntax.Kind == kind) {
            return syntax.Name;
        }
    }
    return "?";
}

// The reverse of SplitTokens: a"b becomes "a\"b". There is no escape for a line break, and the
// text is cut into lines before quotes are looked at, so such a text is refused with an exception
// instead of being written as two lines.
std::string QuotedToken(std::string_view text) {
    if (text.find_first_of("\r\n") != std::string_view::npos) {
        throw std::invalid_argument("a text with a line break cannot be written in a scenario");
    }
    std::string token = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            token += '\\';
        }
        token += c;
    }
    return token + '"';
}

// Gives one line without a break at its end. Paths and texts are always quoted, so blanks and
// empty texts survive the way back through SplitTokens.
std::string FormatCommand(const TCommand& command) {
    std::string line(CommandName(command.Kind));
    // The Nature view is left unwritten, which relies on a new TCommand starting out with that
    // view.
    const std::string view =
        command.View == TView::Nature ? "" : " view " + std::string(ViewName(command.View));
    switch (command.Kind) {
    case TCommandKind::Tick:
        return line + ' ' + std::to_string(command.Ticks);
    case TCommandKind::Press: {
        const auto tool = static_cast<int32_t>(command.Tool);
        // Checked first, because the number serves as an index into ToolNames right after.
        if (!ToolOfItem(tool)) {
            throw std::invalid_argument("no tool has the number " + std::to_string(tool));
        }
        return line + ' ' + std::to_string(command.X) + ' ' + std::to_string(command.Y) + ' ' +
               std::string(ToolNames[tool]);
    }
    case TCommandKind::Apply:
        for (const std::string* text :
             {&command.Texts.AntCount, &command.Texts.Randomness, &command.Texts.Speed}) {
            line += ' ' + QuotedToken(*text);
        }
        return line;
    case TCommandKind::Snapshot:
        return line + ' ' + QuotedToken(command.Path) + view;
    case TCommandKind::Dump:
    case TCommandKind::Mask:
    case TCommandKind::Save:
    case TCommandKind::Load:
        return line + ' ' + QuotedToken(command.Path);
    case TCommandKind::Ant:
        return line + ' ' + std::to_string(command.AntId) + ' ' + QuotedToken(command.Path);
    case TCommandKind::Film:
    case TCommandKind::Frames:
        return line + ' ' + QuotedToken(command.Path) + " every " + std::to_string(command.Every) +
               " frames " + std::to_string(command.Frames) + view;
    case TCommandKind::Stats:
        return line + ' ' + QuotedToken(command.Path) + " every " + std::to_string(command.Every);
    }
    // Reached only with a kind that none of the cases names.
    return line;
}

std::vector<std::string> ScenarioTokens(std::string_view line, int64_t lineNumber) {
    return SplitTokens(line, lineNumber);
}

// Counts from 1 and includes blank lines, so the numbers agree with those of an editor. An empty
// text gives no visit, and a break at the very end opens no further line: "a\n" is one line. The
// visitor gets a view into the text, not a copy.
void ForEachScenarioLine(std::string_view text,
                         const std::function<void(std::string_view, int64_t)>& visit) {
    int64_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        ++lineNumber;
        const size_t end = LineBreakAt(text, start);
        visit(text.substr(start, end - start), lineNumber);
        start = AfterLineBreak(text, end);
    }
}

// A # starts a comment only as the first character that is not blank. Behind a command it is a
// token like others, so "tick 5 # go" is refused for an extra argument.
bool IsEmptyScenarioLine(std::string_view line) {
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) {
        ++first;
    }
    return first == line.size() || line[first] == '#';
}

// No value means that there is nothing to run on this line; a faulty command is thrown, never
// returned as empty.
std::optional<TCommand> ParseScenarioLine(std::string_view line, int64_t lineNumber) {
    if (IsEmptyScenarioLine(line)) {
        return std::nullopt;
    }
    return ParseCommandLine(line, lineNumber);
}

std::vector<TCommand> ParseScenario(std::string_view text) {
    // Counted first, so that the list takes no more room than its commands need.
    size_t count = 0;
    ForEachScenarioLine(text, [&count](std::string_view line, int64_t) {
        count += IsEmptyScenarioLine(line) ? 0 : 1;
    });
    std::vector<TCommand> commands;
    commands.reserve(count);
    // The first faulty line ends the reading by its exception, and the commands collected so far
    // are dropped.
    ForEachScenarioLine(text, [&commands](std::string_view line, int64_t lineNumber) {
        if (std::optional<TCommand> command = ParseScenarioLine(line, lineNumber)) {
            commands.push_back(std::move(*command));
        }
    });
    return commands;
}

// Returns the commands before a faulty last line together with its error, provided that no line
// break follows that line. Any other error is thrown on, so a text cut off in the middle of a
// command still gives the complete ones.
TRecordedScenario ParseRecordedScenario(std::string_view text) {
    try {
        return {ParseScenario(text), std::nullopt};
    } catch (const TScenarioError& error) {
        const size_t lastBreak = text.find_last_of("\r\n");
        const size_t lastStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
        // The text ends with a break, so its last line was written to the end and the error counts
        // as a real one.
        if (lastStart >= text.size()) {
            throw;
        }
        int64_t before = 0;
        ForEachScenarioLine(text.substr(0, lastStart),
                            [&before](std::string_view, int64_t line) { before = line; });
        if (error.Line != before + 1) {
            throw;
        }
        // This second reading does not throw: the first one got as far as the last line, so those
        // before it are in order.
        return {ParseScenario(text.substr(0, lastStart)), error};
    }
}

// A std::runtime_error as well, so a handler that wants to tell a refused file from an unreadable
// one must catch this type first.
TScenarioFileError::TScenarioFileError(const std::string& message) : std::runtime_error(message) {}

// The name "-" means standard input, unless RegularFileOnly is set; then it is a file of that
// name. A text beyond the limits throws TScenarioFileError, a failed open or read a plain
// std::runtime_error.
std::string ReadScenarioFile(const std::string& path, bool regularFileOnly) {
    const bool standardInput = path == "-" && !regularFileOnly;
    const std::string name = standardInput ? "standard input" : path;
    std::FILE* file = standardInput     ? stdin
                      : regularFileOnly ? OpenInputFile(path)
                                        : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw std::runtime_error("cannot read " + name + ": " + std::strerror(errno));
    }
    std::string text;
    char buffer[65536];
    size_t count = 0;
    // Cleared so that an older value is not taken for the cause of a read error; if fread fails
    // without setting it, EIO stands in below.
    errno = 0;
    // Lines are counted as they arrive, so that an endless source (a device, a runaway pipe) is
    // refused at the limit with the line it reached instead of filling the memory.
    int64_t line = 1;
    size_t lineLength = 0;
    bool afterCarriageReturn = false;
    std::string refusal;
    while (refusal.empty() && (count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (size_t i = 0; i < count && refusal.empty(); ++i) {
            const char c = buffer[i];
            // The carriage return has already counted this break. The flag lives outside both
            // loops because a buffer may end between the two characters.
            if (c == '\n' && afterCarriageReturn) {
                afterCarriageReturn = false;
                continue;
            }
            afterCarriageReturn = c == '\r';
            if (c == '\n' || c == '\r') {
                ++line;
                lineLength = 0;
            } else if (++lineLength > MaxScenarioLineBytes) {
                refusal = name + ": line " + std::to_string(line) + " is longer than " +
                          std::to_string(MaxScenarioLineBytes / (1 << 20)) + " MB";
            }
        }
        if (refusal.empty() && text.size() + count > MaxScenarioBytes) {
            refusal = name + " is larger than " + std::to_string(MaxScenarioBytes / (1 << 20)) +
                      " MB (at line " + std::to_string(line) + ")";
        }
        // A refused block is appended too, but the loop ends with it, so the text goes past the
        // limit by one buffer at most.
        text.append(buffer, count);
    }
    // Kept before fclose, which may change errno.
    const int error = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    // Standard input was not opened here and stays open.
    if (!standardInput) {
        std::fclose(file);
    }
    if (!refusal.empty()) {
        throw TScenarioFileError(refusal);
    }
    if (error != 0) {
        throw std::runtime_error("cannot read " + name + ": " + std::strerror(error));
    }
    return text;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/mouse_tools.h"
#include "app/panel_texts.h"
#include "app/view_kind.h"

// The scenario language of the headless runner, which the window also records and replays
// sessions in: one command per line, "#" starts a comment
// line, blank lines are ignored, tokens are separated by blanks, and a token may be a string in
// double quotes with the escapes \" and \\.
//
//   tick N                 run N ticks (0 to MaxTickCount)
//   press X Y TOOL         a mouse press; TOOL is obstacle, food, nest, scare or remove
//   apply ANTS RAND SPEED  the "Anwenden" button with these three field texts
//   dump FILE              the state as text
//   snapshot FILE          the current frame as PNG
//   ant ID FILE            the inspector's figures of one ant as CSV
//   mask FILE              the start mask as plain PBM
//   save FILE              the whole state, which load reads back
//   load FILE              the garden from a saved state
//   film FILE every K frames N    run K * N ticks, filming every K-th frame as a GIF
//   frames DIR every K frames N   the same as numbered PNG files in DIR
//   stats FILE every N            a CSV row of the colony's figures after every N-th tick
//
// snapshot, film and frames may end in "view VIEW" (natur, wissen or gespraeche): the view's
// picture instead of the frame. The words "every", "frames" and "view" may also be written in
// capitals.

enum class TCommandKind {
    Tick,
    Press,
    Apply,
    Dump,
    Snapshot,
    Ant,
    Mask,
    Save,
    Load,
    Film,
    Frames,
    Stats
};

/// The largest tick count one command accepts, also the ticks of a film.
constexpr int64_t MaxTickCount = 1000000000;
/// The most frames one film or frames command writes.
constexpr int64_t MaxFilmFrames = 1000000;

struct TCommand {
    TCommandKind Kind = TCommandKind::Tick;
    int64_t Line = 0;             ///< 1-based line of the scenario it came from
    int64_t Ticks = 0;            ///< tick: how many
    int32_t X = 0;                ///< press: the point
    int32_t Y = 0;                ///< press: the point
    TTool Tool = TTool::Obstacle; ///< press: the tool
    TPanelTexts Texts;            ///< apply: the texts typed
    std::string Path;             ///< the file to write or read; frames: the directory
    int64_t Every =
        0; ///< film, frames: the ticks from one frame to the next; stats: from row to row
    int64_t Frames = 0;         ///< film, frames: how many
    TView View = TView::Nature; ///< snapshot, film, frames: what the pictures show
    int64_t AntId = 0;          ///< ant: the identity of the ant
};

/// One command of the language as the parser reads it and the help shows it.
struct TCommandSyntax {
    std::string_view Name;
    TCommandKind Kind;
    size_t Arguments;
    std::string_view Usage; ///< the name with its arguments
    std::string_view Help;  ///< what it does, one line
    bool TakesView = false; ///< may end in "view VIEW"
};

/// Every command the parser knows, in the order the help lists them.
std::span<const TCommandSyntax> ScenarioCommands();

// A malformed scenario line; what() is "line N: message".
class TScenarioError : public std::runtime_error {
public:
    TScenarioError(int64_t line, const std::string& message);

    int64_t Line;
};

// A scenario file refused for its size before it is parsed.
class TScenarioFileError : public std::runtime_error {
public:
    explicit TScenarioFileError(const std::string& message);
};

/// The largest scenario and the longest line that ReadScenarioFile accepts. The shortest command
/// line takes ShortestCommandBytes with its line break and becomes one TCommand, so a scenario
/// of the largest size needs at most MaxScenarioBytes / ShortestCommandBytes commands: with
/// ParseScenario reserving them exactly, about 0.9 GB beside the text on a 64-bit machine.
constexpr size_t MaxScenarioBytes = size_t{32} << 20;
constexpr size_t ShortestCommandBytes = 7;
constexpr size_t MaxScenarioLineBytes = size_t{1} << 20;

/// The word that starts a command of this kind in a scenario.
std::string_view CommandName(TCommandKind kind);

/// Text as one token that the parser reads back unchanged: in double quotes, a quote and a
/// backslash escaped by a backslash. Throws std::invalid_argument for a text with a line feed or a
/// carriage return, which no line of a scenario can hold.
std::string QuotedToken(std::string_view text);

/// The line, without its line break, that the parser reads back as Command (but its Line); the
/// texts and paths quoted. Throws std::invalid_argument as QuotedToken does, and for a
/// press with a tool that is none of TTool's.
std::string FormatCommand(const TCommand& command);

/// The tokens of one scenario line as the parser reads them (a quoted token without its quotes
/// and escapes); throws TScenarioError for a malformed string.
std::vector<std::string> ScenarioTokens(std::string_view line, int64_t lineNumber);

/// Calls Visit(line, number) for every line of Text, without its line break, numbered from 1. A
/// line ends at a line feed, a carriage return followed by a line feed, or a carriage return
/// alone.
void ForEachScenarioLine(std::string_view text,
                         const std::function<void(std::string_view, int64_t)>& visit);
/// Whether the line holds nothing but blanks or a comment.
bool IsEmptyScenarioLine(std::string_view line);
/// The command of one line, or none for an empty line; throws TScenarioError when it is
/// malformed.
std::optional<TCommand> ParseScenarioLine(std::string_view line, int64_t lineNumber);

/// Parses a whole scenario, line by line, into a list of exactly as many commands as it holds;
/// throws TScenarioError for the first malformed line.
std::vector<TCommand> ParseScenario(std::string_view text);

/// A recording as a replay reads it: its commands, and, when its last line has no line break
/// and is malformed (a recording cut off in the middle of a line), that line's error, the line
/// left out.
struct TRecordedScenario {
    std::vector<TCommand> Commands;
    std::optional<TScenarioError> Unfinished;
};

/// Parses a scenario as ParseScenario does, but leaves out an unfinished last line that does
/// not parse, giving its error instead of throwing it.
TRecordedScenario ParseRecordedScenario(std::string_view text);

/// The bytes of the scenario file at Path, or of standard input for "-"; throws
/// TScenarioFileError "PATH: line N is longer than 1 MB" or "PATH is larger than 32 MB (at line
/// N)", and std::runtime_error "cannot read PATH: reason".
/// With RegularFileOnly, anything but a regular file is refused before it is read (the window's
/// replays, which must not wait for a pipe), as OpenInputFile refuses it.
std::string ReadScenarioFile(const std::string& path, bool regularFileOnly = false);

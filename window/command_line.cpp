/*
 * Turns the window program's arguments into a TWindowArguments and supplies the texts of --help
 * and --version. One option table drives the parsing, the list in the help and WindowOptions, so
 * the three cannot drift apart. ReadWindowArguments first lets the table's parser split the line,
 * then checks what a table cannot express: empty file names, the range of the tick count and
 * options that exclude each other. Whatever is wrong ends in a TUsageError; faults the parser
 * classifies are put into German on the way.
 */
#include "window/command_line.h"

#include <string>

#include "wusel_version.h"

namespace {

// The second entry names the value in the help and in the message for a missing value; it is empty
// for the two options that are only asked for with Has.
constexpr TOptionSyntax Options[] = {
    {"--help", "", "diese Hilfe zeigen und beenden"},
    {"--version", "", "die Version zeigen und beenden"},
    {"--screenshot", "DATEI",
     "nach den Ticks von --screenshot-after ein Bild des Fensters als PNG in DATEI "
     "schreiben und beenden"},
    {"--screenshot-after", "N", "so viele Ticks vor dem Bild (1 bis 1000000, sonst 200)"},
    {"--load", "DATEI",
     "mit dem gespeicherten Zustand aus DATEI weitermachen (im Fenster: Strg+O, speichern: "
     "Strg+S)"},
    {"--record", "DATEI",
     "die Sitzung als Szenario in DATEI aufzeichnen, das wuselgarten-headless genau so "
     "nachspielt (im Fenster: Strg+R)"},
    {"--replay", "DATEI",
     "das Szenario in DATEI im Fenster abspielen, von einer neuen Kolonie an; dump, snapshot, "
     "ant, mask, save, film, frames und stats schreiben dabei nichts (im Fenster: Strg+P)"},
};

static_assert(DefaultScreenshotTicks == 200 && MaxScreenshotTicks == 1000000,
              "the help of --screenshot-after names both");

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

/// The table's faults in German.
std::string InGerman(const TUsageError& error) {
    switch (error.Fault) {
    case TUsageFault::UnknownOption:
        return "unbekannte Option " + Quoted(error.Option);
    case TUsageFault::UnexpectedValue:
        return "die Option " + Quoted(error.Option) + " nimmt keinen Wert";
    case TUsageFault::MissingValue:
        return "die Option " + Quoted(error.Option) + " braucht einen Wert (" + error.Value + ")";
    case TUsageFault::Other:
        // A fault without a German wording here keeps the message it was thrown with.
        break;
    }
    return error.what();
}

// Zero is refused as well as too large a number: "1" and "1000000" pass, "0" and "1000001" throw,
// with the text as typed quoted in the message.
uint64_t ReadTicks(const std::string& text) {
    const std::optional<uint64_t> ticks = ReadDecimal(text, 1, MaxScreenshotTicks);
    if (!ticks) {
        throw TUsageError("--screenshot-after braucht eine ganze Zahl von 1 bis " +
                          std::to_string(MaxScreenshotTicks) + ", nicht " + Quoted(text));
    }
    return *ticks;
}

/// The value of an option that names a file, empty when it is not given.
std::string PathOption(const TCommandLine& line, const char* option) {
    const std::string path = line.Value(option).value_or("");
    // An empty path means "not given" to the callers, so an option that was given with an empty
    // value has to be refused here; otherwise it would be ignored without a word.
    if (line.Has(option) && path.empty()) {
        throw TUsageError(std::string(option) + " braucht einen Dateinamen");
    }
    return path;
}

TCommandLine Read(const std::vector<std::string>& arguments) {
    try {
        return TCommandLine(Options, arguments);
    } catch (const TUsageError& error) {
        // The new error is built from the German text alone: what() can be shown as it is, but the
        // fault, option and value of the first error are not handed on.
        throw TUsageError(InGerman(error));
    }
}

} // namespace

// The span refers to a constant array that lasts as long as the program, so it may be kept.
std::span<const TOptionSyntax> WindowOptions() {
    return Options;
}

TWindowArguments ReadWindowArguments(const std::vector<std::string>& arguments) {
    const TCommandLine line = Read(arguments);
    if (!line.Operands().empty()) {
        throw TUsageError("unerwartetes Argument " + Quoted(line.Operands().front()));
    }
    TWindowArguments read;
    // Neither flag ends the reading: --help beside a faulty option still throws, so Help and
    // Version reach the caller only from a line that is valid as a whole.
    read.Help = line.Has("--help");
    read.Version = line.Has("--version");
    read.ScreenshotPath = line.Value("--screenshot").value_or("");
    if (line.Has("--screenshot") && read.ScreenshotPath.empty()) {
        throw TUsageError("--screenshot braucht einen Dateinamen");
    }
    if (const std::optional<std::string> ticks = line.Value("--screenshot-after")) {
        // This relies on ScreenshotPath having been read above; the order of the two options on
        // the command line does not matter.
        if (read.ScreenshotPath.empty()) {
            throw TUsageError("--screenshot-after gilt nur zusammen mit --screenshot");
        }
        read.ScreenshotTicks = ReadTicks(*ticks);
    }
    read.LoadPath = PathOption(line, "--load");
    read.RecordPath = PathOption(line, "--record");
    read.ReplayPath = PathOption(line, "--replay");
    // --load and --record may go together, but neither goes with --replay. The message names one
    // culprit: with both given LoadPath is not empty, so it names --load; with --record alone it
    // names --record.
    if (!read.ReplayPath.empty() && (!read.LoadPath.empty() || !read.RecordPath.empty())) {
        throw TUsageError("--replay beginnt mit einer neuen Kolonie und geht nicht zusammen mit " +
                          std::string(read.LoadPath.empty() ? "--record" : "--load"));
    }
    return read;
}

// Only the option list is generated. The keys, the ant count and the exit codes are plain text,
// which nothing checks, so a change of behaviour has to be carried over by hand.
std::string WindowHelp() {
    return "Aufruf: wuselgarten [OPTION]...\n"
           "Eine Ameisenkolonie auf einem Sandfeld, die Futter sucht und heimträgt.\n"
           "\n"
           "Zweitausend Ameisen beginnen als das Wort „Ameisen“ und laufen dann über das\n"
           "Feld. Mit der Maus setzt man Hindernisse, Futterquellen und Eingänge zu den\n"
           "Ameisenbauen, löst Gefahr aus oder entfernt Objekte; rechts stellt man\n"
           "Ameisenzahl, Zufall und Geschwindigkeit ein. F1 zeigt alle Tasten: F5 hält an,\n"
           "F6 geht einen Takt weiter, F7 und F8 machen langsamer und schneller, Esc\n"
           "schließt das Fenster. Strg+S und Strg+O speichern und laden den Zustand,\n"
           "Strg+R nimmt die Sitzung als Szenario auf, Strg+P spielt ein Szenario ab, F9\n"
           "dreht einen Film (GIF).\n"
           "\n"
           "Eine Aufnahme ist ein Szenario, das wuselgarten-headless genau nachspielt:\n"
           "  wuselgarten --record sitzung.txt\n"
           "  wuselgarten-headless sitzung.txt\n"
           "\n"
           "Optionen:\n" +
           FormatOptions(Options) +
           "\n"
           "Rückgabewert:\n"
           "  0  das Fenster wurde geschlossen\n"
           "  1  der Start ist misslungen, das Bild von --screenshot fehlt, oder die\n"
           "     Hilfe oder die Version lässt sich nicht ausgeben\n"
           "  2  ein Fehler im Aufruf, die Datei von --load, --record oder --replay lässt\n"
           "     sich nicht lesen, schreiben oder wird abgelehnt, oder --record oder\n"
           "     --screenshot nennt die Datei von --load oder --replay\n";
}

std::string WindowVersion() {
    return "wuselgarten " + std::string(WuselVersion) +
           "\n"
           "Copyright (C) 2026 Die Wuselgarten-Entwickler\n"
           "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>.\n"
           "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
           "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n";
}

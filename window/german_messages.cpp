/*
 * Turns English messages into German by looking them up in constant tables. InGerman and
 * KnowsInGerman both rest on Translated, which first compares the whole message with the system's
 * error texts and then walks Messages in order. Match cuts the message into the pieces that stand
 * under a row's blanks, each piece goes through SystemReason and Part, and Filled sets the results
 * into the German template. GermanReason takes the short way and looks an error number up in
 * Reasons. Nothing is kept between calls, so a reworded core message needs its row here changed to
 * match.
 */
#include "window/german_messages.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// One row of Messages or Parts. The blanks carry no numbers: the first "{}" in German receives the
// first piece cut out by English, the second the second, so a German sentence must be worded to
// keep that order. It may have fewer blanks, and the surplus pieces are then dropped, as in the
// row for the ended recording, whose German leaves out the name.
struct TPhrase {
    // Compared byte for byte outside the blanks, with case, quotes and spaces. Two blanks need
    // some text between them; the single space in "{} {}" is enough.
    const char* English;
    // Has to be UTF-8, because InGerman decodes the result with QString::fromStdString.
    const char* German;
};

// The core's phrasings, "{}" for a part, the more special before the more general. A part is
// put into German when it is one of the Parts below.
constexpr TPhrase Messages[] = {
    // The saved state's text (app/state_lines.cpp, app/saved_state_parse.cpp).
    {"the state ends here, without its {}", "der Zustand endet hier, ohne {}"},
    {"expected 'obstacle', 'food' or 'nest', found {}",
     "erwartet 'obstacle', 'food' oder 'nest', gefunden {}"},
    {"expected the word '{}', found {}", "erwartet das Wort '{}', gefunden {}"},
    {"expected '{}', found {}", "erwartet '{}', gefunden {}"},
    {"'ant' takes at least {} values, found {}", "'ant' nimmt mindestens {} Werte, gefunden {}"},
    {"'panel' takes 3 texts separated by one blank",
     "'panel' nimmt 3 Texte, getrennt durch je ein Leerzeichen"},
    {"'panel' takes 3 texts, found more after them",
     "'panel' nimmt 3 Texte, danach steht noch mehr"},
    {"'{}' takes {} values, found {}", "'{}' nimmt {} Werte, gefunden {}"},
    {"{} is not a whole number: {}", "{} ist keine ganze Zahl: {}"},
    {"{} out of range: {} ({} to {})", "{} außerhalb des Bereichs: {} ({} bis {})"},
    {"{} must not be negative: {}", "{} darf nicht negativ sein: {}"},
    {"{} {} is not below the next identity, {}",
     "{} {} liegt nicht unter der nächsten Kennung, {}"},
    {"{} is not a finite number: {}", "{} ist keine endliche Zahl: {}"},
    {"version {} of the saved state is not known; this program reads '{}'",
     "die Version {} des gespeicherten Zustands ist unbekannt; dieses Programm liest '{}'"},
    {"this is a state dump, which cannot be loaded; a saved state starts with '{}'",
     "das ist ein Zustandsauszug (dump), der sich nicht laden lässt; ein gespeicherter Zustand "
     "beginnt mit '{}'"},
    {"not a saved state, which starts with '{}'",
     "kein gespeicherter Zustand, der mit '{}' beginnt"},
    {"the speed must be above 0 and at most 10, with a finite reciprocal: {}",
     "die Geschwindigkeit muss über 0 und höchstens 10 liegen, mit endlichem Kehrwert: {}"},
    {"the meeting and contact ranges must not be negative",
     "die Reichweiten für Begegnung und Kontakt dürfen nicht negativ sein"},
    {"a panel text must be in double quotes",
     "ein Text der Einstellungen muss in doppelten Anführungszeichen stehen"},
    {"a control byte in a panel text (written as \\xHH)",
     "ein Steuerzeichen in einem Text der Einstellungen (geschrieben als \\xHH)"},
    {"bad escape in a panel text (only \\\", \\\\ and \\xHH)",
     "ein falsches Escape in einem Text der Einstellungen (nur \\\", \\\\ und \\xHH)"},
    {"unterminated panel text", "ein Text der Einstellungen ohne schließendes Anführungszeichen"},
    {"{} is named twice (first in line {})", "{} ist zweimal genannt (zuerst in Zeile {})"},
    {"{} is neither -1 (none) nor an identity: {}",
     "{} ist weder -1 (keiner) noch eine Kennung: {}"},
    {"{} {} names no ant that ever existed (the next identity is {})",
     "{} {} nennt keine Ameise, die es je gab (die nächste Kennung ist {})"},
    {"the ant's heading must be 0.5 to 2 long", "die Richtung der Ameise muss 0,5 bis 2 lang sein"},
    {"a trail of {} points; the settings say {}",
     "eine Spur von {} Punkten; die Einstellungen sagen {}"},
    {"a trail of {} points takes {} coordinates, found {}",
     "eine Spur von {} Punkten braucht {} Koordinaten, gefunden {}"},
    {"not a cell entry (a<ID> or s<ID>): {}", "kein Eintrag einer Zelle (a<ID> oder s<ID>): {}"},
    {"{} names no ant of the state", "{} nennt keine Ameise des Zustands"},
    {"{} names no object of the state", "{} nennt kein Objekt des Zustands"},
    {"{} is listed twice (first in line {})",
     "{} steht zweimal in den Listen (zuerst in Zeile {})"},
    {"a 'cell' line takes its row, its column and at least one entry",
     "eine Zeile 'cell' nimmt ihre Reihe, ihre Spalte und mindestens einen Eintrag"},
    {"the cells must come in grid order, each once: cell {} {} follows cell {} {}",
     "die Zellen müssen in der Reihenfolge des Rasters kommen, jede einmal: Zelle {} {} folgt auf "
     "Zelle {} {}"},
    {"{} is in no cell's list", "{} steht in der Liste keiner Zelle"},
    {"not a run of pixels (HEX*COUNT): {}", "kein Lauf von Pixeln (HEX*ANZAHL): {}"},
    {"the row has more pixels than the mask is wide ({})",
     "die Reihe hat mehr Pixel, als die Maske breit ist ({})"},
    {"the row has {} pixels; the mask is {} wide",
     "die Reihe hat {} Pixel; die Maske ist {} breit"},
    {"the mask is larger than {} pixels", "die Maske ist größer als {} Pixel"},
    {"text after 'end'", "Text nach 'end'"},
    // The restore (app/saved_state_restore.cpp).
    {"the state was saved on a field of {} x {} pixels, this one has {} x {}",
     "der Zustand wurde auf einem Feld von {} x {} Pixeln gespeichert, dieses hat {} x {}"},
    {"the state was saved on a grid of {} x {} cells, this program's has {} x {}",
     "der Zustand wurde auf einem Raster von {} x {} Zellen gespeichert, das dieses Programms hat "
     "{} x {}"},
    {"the start mask of a field of {} x {} pixels is {} x {}",
     "die Startmaske eines Felds von {} x {} Pixeln ist {} x {} groß"},
    {"the start mask has no black pixel where new ants could start",
     "die Startmaske hat kein schwarzes Pixel, an dem neue Ameisen beginnen könnten"},
    {"ant {} stands outside the field at {}", "Ameise {} steht außerhalb des Felds bei {}"},
    {"a trail point of ant {} lies outside the picture at {}",
     "ein Punkt der Spur von Ameise {} liegt außerhalb des Bilds bei {}"},
    {"sprite {} does not exist (0 to {})", "das Bild {} gibt es nicht (0 bis {})"},
    {"a food source's radius must be above 0 and at most {}",
     "der Radius einer Futterquelle muss über 0 und höchstens {} sein"},
    {"object {} stands outside the field at {}", "Objekt {} steht außerhalb des Felds bei {}"},
    {"this kind of object has the radius {}", "diese Art Objekt hat den Radius {}"},
    {"ant {} stands in cell {} {}, not in this one",
     "Ameise {} steht in Zelle {} {}, nicht in dieser"},
    {"object {} stands in cell {} {}, not in this one",
     "Objekt {} steht in Zelle {} {}, nicht in dieser"},
    // The scenario's text (app/scenario.cpp).
    {"bad escape {} in a string (only \\\" and \\\\)",
     "ein falsches Escape {} in einem Text (nur \\\" und \\\\)"},
    {"unterminated string", "ein Text ohne schließendes Anführungszeichen"},
    {"a blank must follow the closing quote",
     "nach dem schließenden Anführungszeichen muss ein Leerzeichen stehen"},
    {"unexpected quote in {}", "ein unerwartetes Anführungszeichen in {}"},
    {"not a whole number: {}", "keine ganze Zahl: {}"},
    {"tick count must not be negative: {}", "die Zahl der Takte darf nicht negativ sein: {}"},
    {"tick count too large: {} (at most {})", "zu viele Takte: {} (höchstens {})"},
    {"coordinate out of range: {}", "eine Koordinate außerhalb des Bereichs: {}"},
    {"unknown tool {} (obstacle, food, nest, scare or remove)",
     "unbekanntes Werkzeug {} (obstacle, food, nest, scare oder remove)"},
    {"empty file name", "ein leerer Dateiname"},
    {"file name contains a NUL byte", "der Dateiname enthält ein NUL-Byte"},
    {"unknown command {} ({} or {})", "unbekannter Befehl {} ({} oder {})"},
    {"{} frames, one every {} ticks, are more than {} ticks",
     "{} Bilder, eines alle {} Takte, sind mehr als {} Takte"},
    {"missing argument, expected: {}", "es fehlt ein Argument, erwartet: {}"},
    {"extra argument {}, expected: {}", "ein Argument zu viel, {}, erwartet: {}"},
    // Files (app/state_file.cpp, app/scenario.cpp, app/session_recorder.cpp, platform/).
    {"{} is larger than {} MB (at line {})", "{} ist größer als {} MB (bei Zeile {})"},
    {"{} is larger than {} MB", "{} ist größer als {} MB"},
    {"line {} is longer than {} MB", "Zeile {} ist länger als {} MB"},
    {"not a regular file (a pipe, a device or a socket)",
     "keine gewöhnliche Datei (eine Pipe, ein Gerät oder ein Socket)"},
    {"{}; it ends at tick {}", "{}; sie endet bei Takt {}"},
    {"the recording \"{}\" has ended", "die Aufnahme ist beendet"},
    {"a text with a line break cannot be written in a scenario",
     "ein Text mit Zeilenumbruch lässt sich in kein Szenario schreiben"},
    {"no colony has started", "es läuft noch keine Kolonie"},
    {"the film has no frames", "der Film hat kein Bild"},
    {"not all of it could be written", "es ließ sich nicht alles schreiben"},
    {"the path is empty", "der Pfad ist leer"},
};

// The parts of the messages that are the core's own words.
constexpr TPhrase Parts[] = {
    {"'{}' line", "die Zeile '{}'"},
    {"first line", "die erste Zeile"},
    {"object line", "eine Zeile eines Objekts"},
    {"ant {} (line {})", "Ameise {} (Zeile {})"},
    {"object {} (line {})", "Objekt {} (Zeile {})"},
    {"ant {}", "Ameise {}"},
    {"object {}", "Objekt {}"},
    {"the field's width", "die Breite des Felds"},
    {"the field's height", "die Höhe des Felds"},
    {"the grid's columns", "die Spalten des Rasters"},
    {"the grid's rows", "die Reihen des Rasters"},
    {"the tick", "der Takt"},
    {"the seed", "der Startwert des Zufalls"},
    {"the randomness", "der Zufall"},
    {"the speed", "die Geschwindigkeit"},
    {"the meeting range", "die Reichweite der Begegnung"},
    {"the contact range", "die Reichweite des Kontakts"},
    {"the meeting pause", "die Pause nach einer Begegnung"},
    {"the search radius", "der Suchradius"},
    {"the trail length", "die Länge der Spur"},
    {"the next ant's identity", "die Kennung der nächsten Ameise"},
    {"the next object's identity", "die Kennung des nächsten Objekts"},
    {"a count", "eine Zählung"},
    {"the count", "die Anzahl"},
    {"the ant's identity", "die Kennung der Ameise"},
    {"the ant's x", "das x der Ameise"},
    {"the ant's y", "das y der Ameise"},
    {"the ant's heading x", "das x der Richtung der Ameise"},
    {"the ant's heading y", "das y der Richtung der Ameise"},
    {"the ant's state", "der Zustand der Ameise"},
    {"the ant's mode", "die Betriebsart der Ameise"},
    {"the ant's rest ticks", "die Ruhetakte der Ameise"},
    {"the ant's load ticks", "die Ladetakte der Ameise"},
    {"the ant's counter", "der Zähler der Ameise"},
    {"the ant's best counter", "der beste Zähler der Ameise"},
    {"the ant's partner", "der Partner der Ameise"},
    {"the ant's last partner", "der letzte Partner der Ameise"},
    {"the trail's length", "die Länge der Spur"},
    {"the trail's head", "der Anfang der Spur"},
    {"a trail point's x", "das x eines Punkts der Spur"},
    {"a trail point's y", "das y eines Punkts der Spur"},
    {"the object's identity", "die Kennung des Objekts"},
    {"the object's x", "das x des Objekts"},
    {"the object's y", "das y des Objekts"},
    {"the obstacle's sprite", "das Bild des Hindernisses"},
    {"the object's radius", "der Radius des Objekts"},
    {"the source's bites", "die Bissen der Quelle"},
    {"the nest's deliveries", "die Lieferungen am Eingang"},
    {"the cell's row", "die Reihe der Zelle"},
    {"the cell's column", "die Spalte der Zelle"},
    {"the run's length", "die Länge des Laufs"},
    {"the mask's width", "die Breite der Maske"},
    {"the mask's height", "die Höhe der Maske"},
    {"ticks per frame", "die Takte je Bild"},
    {"frame count", "die Zahl der Bilder"},
    {"ticks per row", "die Takte je Zeile"},
};

/// The parts of Text that fill the blanks of Pattern, or none when it does not match. Each
/// blank takes as little as lets the rest match, the last one all that is left.
std::optional<std::vector<std::string_view>> Match(std::string_view pattern,
                                                   std::string_view text) {
    const size_t blank = pattern.find("{}");
    if (blank == std::string_view::npos) {
        // With no blank left the rest must be equal to its end, so trailing text counts as a
        // mismatch. An empty vector means a match without pieces, which is different from no
        // match.
        return pattern == text ? std::optional(std::vector<std::string_view>{}) : std::nullopt;
    }
    // A text shorter than the prefix fails here too, since substr then returns a shorter piece.
    // That is what keeps remove_prefix below within the text.
    if (text.substr(0, blank) != pattern.substr(0, blank)) {
        return std::nullopt;
    }
    // Skips the two characters of "{}". What remains still begins with the literal that ends this
    // blank, and the recursive call checks that literal as its own prefix.
    const std::string_view after = pattern.substr(blank + 2);
    text.remove_prefix(blank);
    const size_t nextBlank = after.find("{}");
    const std::string_view literal = after.substr(0, nextBlank);
    // No literal follows the blank: either the pattern ends here or another blank touches this
    // one.
    if (literal.empty()) {
        // Nothing marks where one of two touching blanks would end, so such a pattern matches no
        // text.
        if (nextBlank != std::string_view::npos) {
            return std::nullopt;
        }
        // A blank at the end of the pattern takes the remainder, even an empty one: "not a whole
        // number: " yields one empty piece.
        return std::vector<std::string_view>{text};
    }
    // The search starts at 1, so a blank with text behind it takes at least one character. If the
    // rest does not fit after one occurrence of the literal, the next one is tried; this lets a
    // quoted name contain the same words as the pattern.
    for (size_t at = text.find(literal, 1); at != std::string_view::npos;
         at = text.find(literal, at + 1)) {
        if (auto rest = Match(after, text.substr(at))) {
            // The deeper levels have already collected their pieces, so this one goes in front to
            // keep the order of the blanks. The pieces are views into the caller's text and are
            // valid only as long as that text is.
            rest->insert(rest->begin(), text.substr(0, at));
            return rest;
        }
    }
    return std::nullopt;
}

/// The pattern's German with its blanks filled.
std::string Filled(std::string_view german, const std::vector<std::string>& parts) {
    std::string out;
    size_t part = 0;
    for (size_t at = 0; at < german.size();) {
        // Only the template is scanned, not the inserted parts, so a "{}" inside a quoted text
        // stays as it is. Blanks beyond the last part are copied literally instead of reading past
        // the vector.
        if (german.substr(at, 2) == "{}" && part < parts.size()) {
            out += parts[part++];
            at += 2;
        } else {
            // Copying single bytes leaves umlauts whole, because the bytes of a multi-byte UTF-8
            // character are never equal to a brace.
            out += german[at++];
        }
    }
    return out;
}

// Read in both directions: GermanReason searches by number, SystemReason by the text strerror
// gives for that number. One new row therefore serves both.
struct TReason {
    int Error;
    const char* German;
};

/// The system's reasons that the window's files meet, in German.
constexpr TReason Reasons[] = {
    {ENOENT, "die Datei oder der Ordner fehlt"},
    {EACCES, "keine Berechtigung"},
    {EPERM, "nicht erlaubt"},
    {ENOSPC, "kein Platz mehr auf dem Gerät"},
    {EDQUOT, "das Kontingent ist erschöpft"},
    {EFBIG, "die Datei wird zu groß"},
    {EISDIR, "ist ein Ordner"},
    {ENOTDIR, "ein Teil des Pfads ist kein Ordner"},
    {ENAMETOOLONG, "der Name ist zu lang"},
    {EROFS, "das Dateisystem ist schreibgeschützt"},
    {ELOOP, "zu viele symbolische Verknüpfungen"},
    {EIO, "Ein-/Ausgabefehler"},
    {EMFILE, "zu viele offene Dateien"},
    {ENFILE, "zu viele offene Dateien im System"},
    {EBADF, "die Ausgabe ist geschlossen"},
    {ENXIO, "kein solches Gerät"},
    {EBUSY, "das Gerät ist belegt"},
    {EINVAL, "ungültiges Argument"},
    {EPIPE, "die Gegenseite ist geschlossen"},
};

/// The system's reason (strerror's text) in German, when it is one.
std::optional<std::string> SystemReason(std::string_view text) {
    for (const TReason& reason : Reasons) {
        // The system's text is asked for at the time of the call, not stored in the table. The
        // comparison therefore follows the wording of the C library and its current locale,
        // provided the message was made under the same locale.
        if (text == std::strerror(reason.Error)) {
            return reason.German;
        }
    }
    return std::nullopt;
}

/// A part of a message: in German when it is a phrase of the core, else as it is.
std::string Part(std::string_view text) {
    for (const TPhrase& phrase : Parts) {
        if (const auto parts = Match(phrase.English, text)) {
            // The pieces inside a part go in unchanged; they are not looked up again.
            return Filled(phrase.German, {parts->begin(), parts->end()});
        }
    }
    // Numbers and texts quoted from a file usually end here.
    return std::string(text);
}

// Returns no value for a message that fits no row, so that callers can tell an unknown message
// from a translated one.
std::optional<std::string> Translated(std::string_view message) {
    // A bare system text has no row in Messages and would otherwise count as unknown.
    if (const std::optional<std::string> reason = SystemReason(message)) {
        return reason;
    }
    // The order of the rows decides. "expected 'obstacle', 'food' or 'nest', found x" also fits
    // the general "expected '{}', found {}", which would take everything between the outer quotes
    // as one piece and leave "or" in English.
    for (const TPhrase& phrase : Messages) {
        if (const auto parts = Match(phrase.English, message)) {
            std::vector<std::string> german;
            for (const std::string_view part : *parts) {
                // A part may be a whole message of its own (the reason before "; it ends").
                const std::optional<std::string> inner = SystemReason(part);
                german.push_back(inner ? *inner : Part(part));
            }
            return Filled(phrase.German, german);
        }
    }
    return std::nullopt;
}

} // namespace

// The fallback copies the message unchanged, so an unknown one still reaches the user, in English.
QString InGerman(std::string_view message) {
    const std::optional<std::string> german = Translated(message);
    return QString::fromStdString(german ? *german : std::string(message));
}

// Searches by number, so it does not depend on how the system words the error. Zero is not in the
// table and would give the system's text for "no error"; main therefore passes EIO when errno is
// 0.
std::string GermanReason(int error) {
    for (const TReason& reason : Reasons) {
        if (reason.Error == error) {
            return reason.German;
        }
    }
    return std::strerror(error);
}

// Does the full translation and discards the text, so its answer agrees with InGerman. Only the
// outer sentence decides: a message counts as known even if one of its pieces stays in English.
bool KnowsInGerman(std::string_view message) {
    return Translated(message).has_value();
}

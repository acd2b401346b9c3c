/*
 * Holds the table that binds keys to the window's methods and builds the help's key lines from the
 * same rows. Keys() builds the table anew on each call; AddKeys() turns its rows into actions with
 * shortcuts, and KeyHelp() turns them into pairs of key names and meaning, so the two cannot drift
 * apart. The paces and the film's frame limit in the texts are taken from FixedPaces() and
 * MaxSessionFilmFrames, so the help follows a change of either.
 */
#include <QKeySequence>
#include <QStringList>

#include "app/pace_ladder.h"
#include "app/session_film.h"
#include "window/main_window.h"

namespace {

// The fixed paces from the fastest down, as F7 walks them.
QString PacesDown() {
    QStringList paces;
    // Prepending turns the list round, so this relies on FixedPaces() going from the slowest up:
    // 10, then 60, would give "60, 10".
    for (const int32_t pace : FixedPaces()) {
        paces.prepend(QString::number(pace));
    }
    return paces.join(QStringLiteral(", "));
}

} // namespace

// The main window's keys, in the order the help lists them: a new key is one row here, which
// makes its action and its line in the help.
std::vector<TWindowKey> TMainWindow::Keys() {
    // A row's key string is read by QKeySequence::listFromString, here and in AddKeys(), so
    // alternatives are separated by "; ": "F5; Space" is two shortcuts for one action. It goes
    // through fromLatin1, so it must stay plain Latin-1, while the meaning may hold umlauts and
    // typographic quotes.
    return {
        {"help1", "help", "F1", "diese Hilfe zeigen", &TMainWindow::OnHelp},
        {"stats1", "stats", "F2",
         "die Statistik zeigen und wieder schließen (dort auch mit Esc): Zahlen, Verläufe und die "
         "Spurenkarte",
         &TMainWindow::OnStats},
        {"view1", "view", "F3",
         "die Ansicht wechseln: Natur (das Feld), Wissen (jede Ameise in der Farbe ihres "
         "frischesten Wissens über das, was sie sucht: rot von Futter, blau von einem Eingang, "
         "grau nichts gehört) und Gespräche (die Austausche von Wissen der letzten 100 Takte, "
         "die mit einem Halt in einer anderen Farbe); der Titel nennt die Ansicht",
         &TMainWindow::OnView},
        {"watch1", "watch", "F4",
         "Beobachten ein und aus: ein Klick ins Feld wählt dann die nächste Ameise (bis 12 Pixel "
         "entfernt) und zeigt ihre Werte in einem eigenen Fenster, statt das Werkzeug anzuwenden; "
         "im Feld hat sie einen Ring und ihre Spur",
         &TMainWindow::OnWatch},
        {"pause1", "pause", "F5; Space",
         "anhalten und weiterlaufen lassen (die Leertaste, wenn kein Eingabefeld den Fokus hat)",
         &TMainWindow::OnPause},
        {"step1", "step", "F6", "angehalten: einen Takt weiter", &TMainWindow::OnStep},
        {"slower1", "slower", "F7", "langsamer: " + PacesDown() + " Takte/s",
         &TMainWindow::OnSlower},
        {"faster1", "faster", "F8", "schneller, bis so schnell wie möglich, wie zu Beginn",
         &TMainWindow::OnFaster},
        {"save1", "save", "Ctrl+S", "den Zustand der Kolonie in eine Datei speichern (.wusel)",
         &TMainWindow::OnSaveKey},
        {"load1", "load", "Ctrl+O",
         "einen gespeicherten Zustand laden: die Kolonie macht dort weiter, die Felder der "
         "Einstellungen zeigen seine Texte",
         &TMainWindow::OnLoadKey},
        {"record1", "record", "Ctrl+R",
         "die Sitzung als Szenario aufnehmen, das wuselgarten-headless genau so nachspielt; "
         "noch einmal: die Aufnahme beenden",
         &TMainWindow::OnRecordKey},
        {"replay1", "replay", "Ctrl+P",
         "ein Szenario von einer neuen Kolonie an abspielen, in jedem Tempo; Klicks ins Feld und "
         "„Anwenden“ wirken erst danach; dump, snapshot, ant, mask, save, film, frames und "
         "stats schreiben dabei nichts",
         &TMainWindow::OnReplayKey},
        {"film1", "film", "F9",
         "einen Film drehen, ein Bild nach jedem Takt (höchstens " +
             QString::number(MaxSessionFilmFrames) +
             "); noch einmal: als GIF speichern (Abbrechen verwirft ihn)",
         &TMainWindow::OnFilmKey},
        {"exit1", "exit", "Esc",
         "das Fenster schließen (ein Film, der noch nicht gespeichert ist, wird zuvor angeboten)",
         &TMainWindow::OnExit},
    };
}

QString KeyNames(const TWindowKey& key) {
    QStringList names;
    for (const QKeySequence& sequence :
         QKeySequence::listFromString(QString::fromLatin1(key.Keys))) {
        // PortableText gives the English key names whatever the system's language, which the two
        // replacements depend on: "F5; Space" becomes "F5, Leertaste" and "Ctrl+S" becomes
        // "Strg+S". A new key whose name differs in German needs a replacement here too.
        names.append(sequence.toString(QKeySequence::PortableText)
                         .replace(QStringLiteral("Space"), QStringLiteral("Leertaste"))
                         .replace(QStringLiteral("Ctrl"), QStringLiteral("Strg")));
    }
    return names.join(QStringLiteral(", "));
}

// Return is no key of the window's own: each settings field takes it.
QList<TKeyHelp> TMainWindow::KeyHelp() {
    QList<TKeyHelp> lines;
    for (const TWindowKey& key : Keys()) {
        lines.append({KeyNames(key), key.Meaning});
    }
    // Return has no row in the table because BuildSettingsBox() connects it through returnPressed,
    // so its line is added by hand after the others.
    lines.append({QStringLiteral("Eingabetaste"),
                  QStringLiteral("in einem Feld der Einstellungen: wie „Anwenden“")});
    return lines;
}

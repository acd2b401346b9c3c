#pragma once

#include <QString>

class TMainWindow;

// One row of the main window's key table (TMainWindow::Keys): its keys work whichever control
// has the focus, except that an edit field keeps the characters typed into it, and the help lists
// them.
struct TWindowKey {
    const char* ObjectName; ///< of the key's action
    const char* Text;       ///< the action's text, which no menu shows
    const char* Keys;       ///< in Qt's portable text, several apart by "; ": "F5; Space"
    QString Meaning;        ///< what the keys do, in the help's words
    void (TMainWindow::*Run)();
};

/// The keys of a row as the help names them, in German: "F5, Leertaste", "Strg+S".
QString KeyNames(const TWindowKey& key);

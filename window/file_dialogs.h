#pragma once

#include <QString>

class QWidget;

// The window's file dialogs, Qt's own with German texts, so that they look and behave alike on
// every desktop. Each returns the chosen path, or an empty one when the dialog is cancelled.

/// The kind of file a dialog asks for: its filter ("Wuselgarten-Zustand (*.wusel)") and the
/// suffix a name without one gets ("wusel").
struct TFileKind {
    QString Filter;
    QString Suffix;
};

/// Asks where to write a file; an existing one is overwritten only after the user agrees.
QString AskPathToWrite(QWidget* parent, const QString& title, const TFileKind& kind);

/// Asks for an existing file to read.
QString AskPathToRead(QWidget* parent, const QString& title, const TFileKind& kind);

#pragma once

#include <QDialog>
#include <QList>
#include <QString>

/// A line of the help's key table: the keys as the help names them and what they do.
struct TKeyHelp {
    QString Keys;
    QString Meaning;
};

// The help, a window of its own titled "Wuselgarten – Hilfe": every key of the main window, the
// five tools and the three settings, in German. Esc or its button "Schließen" closes it.
class THelpWindow : public QDialog {
    Q_OBJECT

public:
    /// The help listing Keys; a window of its own that Parent owns.
    THelpWindow(const QList<TKeyHelp>& keys, QWidget* parent);
};

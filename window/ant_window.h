#pragma once

#include <QLabel>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "app/conversations.h"
#include "colony/hormiguita.h"

class TGarden;

// The inspector's window of one ant, "Wuselgarten – Ameise N": a window of its own that shows
// the ant's figures (app/ant_figures.h) four times a second. When the ant is gone (the colony
// shrank, or another colony took its place) it says so above its last figures, which stay.
// Esc closes it. Its controls' objectNames: "AntStatus" for the line above the figures, and
// "AntFigure0", "AntFigure1", ... for the values in the order of AntFigureLines.
class TAntWindow : public QWidget {
    Q_OBJECT

public:
    /// The window of the ant of that identity in the garden's colony, its exchanges from the
    /// conversations' tally; Parent, the main window, owns it.
    TAntWindow(const TGarden& garden, const TConversations& conversations, TAntId id,
               QWidget* parent);

    TAntId Id() const { return id_; }
    /// Shows the ant's figures as they are now, or that it is gone.
    void Refresh();
    /// The colony the ant lived in is gone for good (another took its place): the window says
    /// so and refreshes no more.
    void LoseColony();
    bool Gone() const { return gone_; }

signals:
    /// The window is closing.
    void Closed(TAntId id);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    /// Marks the ant as gone with the reason, keeping the last figures.
    void ShowGone(const QString& reason);

    const TGarden& garden_;
    const TConversations& conversations_;
    const TAntId id_;
    QLabel* status_;
    QList<QLabel*> values_;
    QTimer* timer_;
    bool gone_ = false;
};

#pragma once

#include <QLabel>
#include <QMap>
#include <QString>
#include <QWidget>

class TWorld;

// The statistics window's figures: the tick and the ticks per second, the settings in force, the
// census and the counts since the colony started, each a German name with its value. A value's
// label has the name of its column in the runner's statistics ("tick", "bites", ...) as its
// objectName, "ticks_per_second" for the rate and "settings" for the ant count, the randomness
// and the speed in force.
class TStatsFigures : public QWidget {
    Q_OBJECT

public:
    explicit TStatsFigures(QWidget* parent);

    /// Shows the world's figures as they are now, and the rate.
    void Show(const TWorld& world, double ticksPerSecond);

private:
    QMap<QString, QLabel*> values_; ///< by column name
};

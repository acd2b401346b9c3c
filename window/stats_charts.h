#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QChart;
class QLineSeries;
class QValueAxis;
class TStatsSamples;

// The statistics window's line charts over the whole run, one above the other: the bites and
// the deliveries per 100 ticks, the food left, the ants with a crumb, and the outward ants that
// have heard of food, all and those with fresh news.
class TStatsCharts : public QWidget {
    Q_OBJECT

public:
    explicit TStatsCharts(QWidget* parent);

    /// Draws the samples' series anew.
    void Show(const TStatsSamples& samples);
    /// The points of a line by its name ("Bissen", "Lieferungen", "Futter", "Krümel", "gehört",
    /// "vor weniger als 500 Takten"); for tests.
    QList<QPointF> Points(const QString& line) const;

private:
    struct TChart {
        QChart* Chart;
        QValueAxis* Ticks;
        QValueAxis* Values;
        QList<QLineSeries*> Lines;
    };

    TChart MakeChart(const QString& title, const QString& unit, const QStringList& lines,
                     const QList<QColor>& colours);
    static void Fit(TChart& chart, double lastTick);

    QList<TChart> charts_;
};

/*
 * Turns the collected samples into four line charts of one look. The constructor builds each chart
 * with its axes and still empty lines; Show replaces the points of every line and then fits both
 * axes to them. The order of the charts, and of the lines within a chart, ties the constructor to
 * Show, which reaches them by index, so a change to one needs the same change in the other. Points
 * reads the drawn data back by a line's name.
 */
#include "window/stats_charts.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "app/stats_samples.h"

TStatsCharts::TStatsCharts(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    charts_ = {
        MakeChart(QStringLiteral("Bissen und Lieferungen je 100 Takte"),
                  QStringLiteral("je 100 Takte"),
                  {QStringLiteral("Bissen"), QStringLiteral("Lieferungen")},
                  {QColor(214, 120, 0), QColor(40, 110, 190)}),
        MakeChart(QStringLiteral("Futter übrig (Radien der Quellen zusammen)"),
                  QStringLiteral("Pixel"), {QStringLiteral("Futter")}, {QColor(90, 150, 40)}),
        MakeChart(QStringLiteral("Ameisen mit Krümel"), QStringLiteral("Ameisen"),
                  {QStringLiteral("Krümel")}, {QColor(170, 60, 30)}),
        MakeChart(QStringLiteral("Ameisen auf dem Hinweg, die von Futter gehört haben"),
                  QStringLiteral("Ameisen"),
                  {QStringLiteral("gehört"), QStringLiteral("vor weniger als 500 Takten")},
                  {QColor(200, 150, 0), QColor(220, 60, 120)}),
    };
    // The view takes ownership of its chart, and the chart owns the axes and series added to it,
    // so the plain pointers in charts_ stay valid as long as the views do.
    for (const TChart& chart : charts_) {
        auto* view = new QChartView(chart.Chart, this);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumHeight(140);
        layout->addWidget(view);
    }
    setMinimumWidth(420);
}

TStatsCharts::TChart TStatsCharts::MakeChart(const QString& title, const QString& unit,
                                             const QStringList& lines,
                                             const QList<QColor>& colours) {
    TChart chart{new QChart, new QValueAxis, new QValueAxis, {}};
    chart.Chart->setTitle(title);
    QFont titleFont = chart.Chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.05);
    chart.Chart->setTitleFont(titleFont);
    chart.Chart->setAnimationOptions(QChart::NoAnimation);
    chart.Chart->setMargins(QMargins(4, 2, 8, 2));
    chart.Chart->setBackgroundRoundness(0);
    chart.Chart->legend()->setVisible(lines.size() > 1);
    chart.Chart->legend()->setAlignment(Qt::AlignTop);
    chart.Ticks->setTitleText(QStringLiteral("Takt"));
    chart.Ticks->setLabelFormat(QStringLiteral("%.0f"));
    chart.Values->setTitleText(unit);
    chart.Values->setLabelFormat(QStringLiteral("%.0f"));
    chart.Chart->addAxis(chart.Ticks, Qt::AlignBottom);
    chart.Chart->addAxis(chart.Values, Qt::AlignLeft);
    // Colours needs at least as many entries as Lines, since one index reads both.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        auto* series = new QLineSeries;
        series->setName(lines[i]);
        series->setPen(QPen(colours[i], 2.0));
        chart.Chart->addSeries(series);
        // An axis can be attached only when it and the series already belong to the same chart,
        // hence after addAxis and addSeries.
        series->attachAxis(chart.Ticks);
        series->attachAxis(chart.Values);
        chart.Lines.append(series);
    }
    // With no points yet this gives 0 to 100 ticks and values from 0 to 1, so an empty chart has
    // sensible axes.
    Fit(chart, 0.0);
    return chart;
}

namespace {

/// The axis' end at or above Value: 1, 2, 2.5 or 5 times a power of ten, so that the five parts
/// between its labels are round numbers too.
double RoundEnd(double value) {
    // The lower bound of 1e-9 keeps the logarithm finite for zero. For 230 the power is 100: the
    // steps 100 and 200 are too small and 250 is the result.
    const double power = std::pow(10.0, std::floor(std::log10(std::max(value, 1e-9))));
    for (const double step : {1.0, 2.0, 2.5, 5.0}) {
        if (step * power >= value) {
            return step * power;
        }
    }
    // Reached when even five times the power is too small: 730 lies above 500 and ends at 1000.
    return 10.0 * power;
}

} // namespace

// The ticks from 0 to a round number at or above the last sample, the values from 0 to one
// above the largest, each in five parts.
void TStatsCharts::Fit(TChart& chart, double lastTick) {
    double largest = 0.0;
    for (const QLineSeries* series : chart.Lines) {
        for (const QPointF& point : series->points()) {
            largest = std::max(largest, point.y());
        }
    }
    // Six tick marks bound five parts: a last tick of 3200 gives an end at 5000 and a label every
    // 1000.
    chart.Ticks->setRange(0.0, RoundEnd(std::max(lastTick, 100.0)));
    chart.Ticks->setTickCount(6);
    // The five percent keep the highest point off the upper edge: a largest value of 100 becomes
    // 105 and ends the axis at 200.
    const double top = RoundEnd(std::max(largest * 1.05, 1.0));
    chart.Values->setRange(0.0, top);
    chart.Values->setTickCount(6);
    // Below 5 the parts are no whole numbers: an end at 2 has a label every 0.4, which would read
    // as 0 without a decimal.
    chart.Values->setLabelFormat(top < 5.0 ? QStringLiteral("%.1f") : QStringLiteral("%.0f"));
}

void TStatsCharts::Show(const TStatsSamples& samples) {
    const auto rates = [](const std::vector<TRatePoint>& points) {
        QList<QPointF> line;
        line.reserve(static_cast<qsizetype>(points.size()));
        for (const TRatePoint& point : points) {
            line.append(QPointF(static_cast<double>(point.Tick), point.PerHundredTicks));
        }
        return line;
    };
    QList<QPointF> food;
    QList<QPointF> carrying;
    QList<QPointF> informed;
    QList<QPointF> fresh;
    for (const TStatsSample& sample : samples.Samples()) {
        const auto tick = static_cast<double>(sample.Tick);
        food.append(QPointF(tick, sample.FoodLeft));
        carrying.append(QPointF(tick, static_cast<double>(sample.Carrying)));
        informed.append(QPointF(tick, static_cast<double>(sample.Informed)));
        fresh.append(QPointF(tick, static_cast<double>(sample.FreshNews)));
    }
    // Replacing a whole list at once makes the chart update once for each line instead of once for
    // each point.
    charts_[0].Lines[0]->replace(rates(samples.BiteRates()));
    charts_[0].Lines[1]->replace(rates(samples.DeliveryRates()));
    charts_[1].Lines[0]->replace(food);
    charts_[2].Lines[0]->replace(carrying);
    charts_[3].Lines[0]->replace(informed);
    charts_[3].Lines[1]->replace(fresh);
    const double lastTick =
        samples.Samples().empty() ? 0.0 : static_cast<double>(samples.Samples().back().Tick);
    // All charts get the same last tick, so their time axes cover the same range and can be
    // compared.
    for (TChart& chart : charts_) {
        Fit(chart, lastTick);
    }
}

// The first line of that name wins, so names must differ across all charts. An unknown name gives
// an empty list, just like a line without points.
QList<QPointF> TStatsCharts::Points(const QString& line) const {
    for (const TChart& chart : charts_) {
        for (const QLineSeries* series : chart.Lines) {
            if (series->name() == line) {
                return series->points();
            }
        }
    }
    return {};
}

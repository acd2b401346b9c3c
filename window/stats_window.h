#pragma once

#include <QElapsedTimer>
#include <QLayout>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "app/garden.h"
#include "app/stats_samples.h"
#include "app/trail_map.h"
#include "window/stats_charts.h"
#include "window/stats_figures.h"
#include "window/trail_map_view.h"

// The statistics window, "Wuselgarten – Statistik": a window of its own beside the main one with
// the figures, the line charts over the whole run and the trail map of the carrying ants, and
// buttons that save the series as the runner's CSV, the charts and the trail map as PNG. It
// gathers the samples and the trail map from the first tick on, whether it is shown or not; while
// shown it shows the figures four times and draws the charts and the trail map twice per second,
// never per tick. F2 there closes it again. Its
// place and size are kept in QSettings ("Wuselgarten") from one opening and one run to the next.
//
// Its controls' objectNames: "StatsFigures", "StatsCharts", "TrailMapView", and the buttons
// "SaveCsv", "SaveCharts", "SaveTrailMap".
class TStatsWindow : public QWidget {
    Q_OBJECT

public:
    /// The window over the garden, which must have started; closed, it hands the keys back to
    /// Owner, the main window.
    TStatsWindow(const TGarden& garden, QWidget* owner);

    /// After a tick of the garden's world: a sample and the trail map's visits when due.
    void AfterTick();
    /// Shows the window when hidden, closes it when shown.
    void Toggle();
    /// The garden holds another colony (a loaded or a new one): the series and the trail map
    /// start afresh from it.
    void Restart();
    /// Shows the figures, the charts and the trail map as they are now.
    void Refresh();

    const TStatsSamples& Samples() const { return samples_; }
    /// Writes the series as CSV, the charts and the trail map as PNG; an empty text, or what went
    /// wrong, in German.
    QString SaveCsv(const QString& path) const;
    QString SaveCharts(const QString& path);
    QString SaveTrailMap(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* MakeButtons();
    QLayout* MakeTrailColumn();
    /// Asks for a file name and saves with Save, showing a refusal in a message box.
    void AskAndSave(const QString& title, const QString& name, const QString& filter,
                    const std::function<QString(const QString&)>& save);
    double TicksPerSecond();

    const TGarden& garden_;
    QWidget* owner_;
    TStatsSamples samples_;
    TTrailMap trails_;
    TStatsFigures* figures_;
    TStatsCharts* charts_;
    TTrailMapView* trailView_;
    QTimer* refreshTimer_;
    QElapsedTimer sinceRate_;
    uint64_t rateTick_ = 0;
    double rate_ = 0.0;
    int refreshes_ = 0;   ///< of the timer, counted round PicturesEvery
    bool placed_ = false; ///< the stored place and size have been applied
};

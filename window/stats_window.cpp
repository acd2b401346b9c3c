/*
 * Collects statistics with the ticks and draws them while the window is visible. AfterTick feeds
 * the samples and the trail map without regard to visibility, so a window opened late can still
 * show what came before. A timer, started on showing and stopped on hiding, redraws the figures
 * each time and the charts and the map less often. The save functions return an empty text or a
 * refusal, which AskAndSave puts before the user.
 */
#include "window/stats_window.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShowEvent>
#include <QVBoxLayout>

#include "window/stats_files.h"

namespace {

/// Between two showings of the figures in an open window; the charts and the trail map, which
/// take longer to draw, are drawn anew every PicturesEvery-th time.
constexpr int RefreshMilliseconds = 250;
constexpr int PicturesEvery = 2;
constexpr int DefaultWidth = 1480;
constexpr int DefaultHeight = 780;

constexpr const char* GeometryKey = "Statistik/Geometrie";

// Toggle reads and hideEvent writes through this function, so both meet in the same store. The
// temporary object hands its changes over for saving when it is destroyed at the end of the
// calling statement.
QSettings StoredSettings() {
    return QSettings(QStringLiteral("Wuselgarten"), QStringLiteral("Wuselgarten"));
}

} // namespace

// Without a Qt parent this is a window of its own, and the owner does not delete it; owner_ serves
// only to give the focus back on hiding.
TStatsWindow::TStatsWindow(const TGarden& garden, QWidget* owner)
    : QWidget(nullptr, Qt::Window), garden_(garden), owner_(owner),
      trails_(garden.World().Map().Background().Width(),
              garden.World().Map().Background().Height()) {
    setObjectName(QStringLiteral("StatsWindow"));
    setWindowTitle(QStringLiteral("Wuselgarten – Statistik"));

    figures_ = new TStatsFigures(this);
    figures_->setObjectName(QStringLiteral("StatsFigures"));
    charts_ = new TStatsCharts(this);
    charts_->setObjectName(QStringLiteral("StatsCharts"));
    trailView_ = new TTrailMapView(this);
    trailView_->setObjectName(QStringLiteral("TrailMapView"));
    trailView_->setToolTip(QStringLiteral("Wo Ameisen mit Krümel in den letzten Takten liefen"));

    // The figures scroll in a low window rather than hold it high.
    auto* figuresArea = new QScrollArea(this);
    figuresArea->setWidget(figures_);
    figuresArea->setWidgetResizable(true);
    figuresArea->setFrameShape(QFrame::NoFrame);
    figuresArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the horizontal scroll bar off, the area must hold the figures and the vertical bar side
    // by side, or the values' right edge would be cut off.
    figuresArea->setMinimumWidth(figures_->sizeHint().width() +
                                 figuresArea->verticalScrollBar()->sizeHint().width());
    auto* left = new QVBoxLayout;
    left->addWidget(figuresArea, 1);
    left->addWidget(MakeButtons());
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    // Equal stretches of 5 split the spare width evenly between the charts and the trail column;
    // the left column has none and keeps its own width.
    layout->addWidget(charts_, 5);
    layout->addLayout(MakeTrailColumn(), 5);
    resize(DefaultWidth, DefaultHeight);

    auto* close = new QAction(QStringLiteral("stats"), this);
    close->setObjectName(QStringLiteral("statsClose"));
    close->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_Escape)});
    close->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that belongs to a widget, so it is added here although
    // no menu shows it.
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);

    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(RefreshMilliseconds);
    connect(refreshTimer_, &QTimer::timeout, this, [this] {
        // Alternates between 0 and 1, so every second timeout draws everything: the charts and the
        // map come each 500 milliseconds, the figures each 250.
        refreshes_ = (refreshes_ + 1) % PicturesEvery;
        if (refreshes_ == 0) {
            Refresh();
        } else {
            figures_->Show(garden_.World(), TicksPerSecond());
        }
    });
}

// The trail map under its title, with the legend of its colours below.
QLayout* TStatsWindow::MakeTrailColumn() {
    auto* title = new QLabel(QStringLiteral("Spurenkarte: wo Ameisen mit Krümel liefen"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* detail = new QLabel(QStringLiteral("die letzten 3000 bis 4000 Takte, neuere stärker; "
                                             "weiße Kreise: Futter, dunkle: Eingänge"),
                              this);
    detail->setWordWrap(true);
    auto* ramp = new QLabel(this);
    ramp->setPixmap(QPixmap::fromImage(TrailRampImage(200, 12)));
    auto* legend = new QHBoxLayout;
    legend->addStretch(1);
    legend->addWidget(new QLabel(QStringLiteral("selten"), this));
    legend->addWidget(ramp);
    legend->addWidget(new QLabel(QStringLiteral("oft"), this));
    legend->addStretch(1);
    auto* column = new QVBoxLayout;
    column->addWidget(title);
    column->addWidget(trailView_);
    column->addLayout(legend);
    column->addWidget(detail);
    column->addStretch(1);
    return column;
}

QWidget* TStatsWindow::MakeButtons() {
    auto* buttons = new QWidget(this);
    auto* layout = new QVBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto add = [this, buttons, layout](const char* name, const QString& text) {
        auto* button = new QPushButton(text, buttons);
        button->setObjectName(QString::fromLatin1(name));
        layout->addWidget(button);
        return button;
    };
    connect(add("SaveCsv", QStringLiteral("CSV speichern …")), &QPushButton::clicked, this, [this] {
        AskAndSave(QStringLiteral("Statistik als CSV speichern"),
                   QStringLiteral("wuselgarten-statistik.csv"),
                   QStringLiteral("CSV-Dateien (*.csv)"),
                   [this](const QString& path) { return SaveCsv(path); });
    });
    connect(add("SaveCharts", QStringLiteral("Diagramme als PNG …")), &QPushButton::clicked, this,
            [this] {
                AskAndSave(QStringLiteral("Diagramme als PNG speichern"),
                           QStringLiteral("wuselgarten-diagramme.png"),
                           QStringLiteral("PNG-Bilder (*.png)"),
                           [this](const QString& path) { return SaveCharts(path); });
            });
    connect(add("SaveTrailMap", QStringLiteral("Spurenkarte als PNG …")), &QPushButton::clicked,
            this, [this] {
                AskAndSave(QStringLiteral("Spurenkarte als PNG speichern"),
                           QStringLiteral("wuselgarten-spuren.png"),
                           QStringLiteral("PNG-Bilder (*.png)"),
                           [this](const QString& path) { return SaveTrailMap(path); });
            });
    return buttons;
}

// Only collects. Drawing is left to the timer, so its cost does not grow with the number of ticks.
void TStatsWindow::AfterTick() {
    const TWorld& world = garden_.World();
    samples_.AfterTick(world);
    trails_.AfterTick(world);
}

// Both collections are emptied together, so that the charts and the map describe the same run. A
// hidden window needs no redraw, as showEvent refreshes it.
void TStatsWindow::Restart() {
    samples_.Clear();
    trails_.Clear();
    if (isVisible()) {
        Refresh();
    }
}

// The first showing puts the window where it was when last closed, in this run or before.
void TStatsWindow::Toggle() {
    if (isVisible()) {
        close();
        return;
    }
    // Later showings keep the place the window still has. With nothing stored yet the byte array
    // is empty, restoreGeometry changes nothing and the default size stands.
    if (!placed_) {
        placed_ = true;
        restoreGeometry(StoredSettings().value(QString::fromLatin1(GeometryKey)).toByteArray());
    }
    show();
    raise();
    activateWindow();
}

void TStatsWindow::Refresh() {
    const TWorld& world = garden_.World();
    figures_->Show(world, TicksPerSecond());
    charts_->Show(samples_);
    trailView_->Show(trails_, world);
}

// The rate over the time since the last look, once at least half a second has passed.
double TStatsWindow::TicksPerSecond() {
    const uint64_t tick = garden_.World().TickCount();
    // The first look after a showing, or after the tick count has fallen, only sets a new starting
    // point and returns the previous rate. Without the second test the unsigned difference below
    // would wrap to a huge number.
    if (!sinceRate_.isValid() || tick < rateTick_) {
        sinceRate_.start();
        rateTick_ = tick;
        return rate_;
    }
    const qint64 elapsed = sinceRate_.elapsed();
    // Too short a time would make the rate jump, so earlier looks get the old one. With 150 ticks
    // in 500 milliseconds it becomes 150 * 1000 / 500 = 300.
    if (elapsed >= 500) {
        rate_ = static_cast<double>(tick - rateTick_) * 1000.0 / static_cast<double>(elapsed);
        sinceRate_.start();
        rateTick_ = tick;
    }
    return rate_;
}

QString TStatsWindow::SaveCsv(const QString& path) const {
    return WriteWholeFile(path, QByteArray::fromStdString(samples_.Csv()));
}

QString TStatsWindow::SaveCharts(const QString& path) {
    // The charts may lag behind the samples, between two redraws or while the window is hidden, so
    // they are filled anew before the grab.
    charts_->Show(samples_);
    return WritePngFile(path, charts_->grab().toImage());
}

QString TStatsWindow::SaveTrailMap(const QString& path) {
    // Drawn from the trails themselves and not grabbed from the view, so the view's size and its
    // last refresh do not matter.
    return WritePngFile(path, TrailMapImage(trails_, garden_.World()));
}

// The saving itself comes in as a function, so the file dialog and the warning are the same for
// all three buttons.
void TStatsWindow::AskAndSave(const QString& title, const QString& name, const QString& filter,
                              const std::function<QString(const QString&)>& save) {
    const QString path = QFileDialog::getSaveFileName(this, title, name, filter);
    // A cancelled dialog gives an empty path and is no failure.
    if (path.isEmpty()) {
        return;
    }
    const QString refusal = save(path);
    if (!refusal.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Wuselgarten – Statistik"), refusal);
    }
}

void TStatsWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Must come before Refresh, which asks for the rate: the time spent hidden would otherwise
    // count into it.
    sinceRate_.invalidate();
    Refresh();
    refreshTimer_->start();
}

void TStatsWindow::hideEvent(QHideEvent* event) {
    refreshTimer_->stop();
    // Storing on hiding covers each way of closing, be it a key, Toggle or the window's frame.
    StoredSettings().setValue(QString::fromLatin1(GeometryKey), saveGeometry());
    QWidget::hideEvent(event);
    // Activating makes sense only for a visible owner; one already hidden is left alone.
    if (owner_->isVisible()) {
        owner_->activateWindow();
    }
}

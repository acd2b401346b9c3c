#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>

#include "app/garden.h"
#include "app/mouse_tools.h"
#include "app/scenario.h"
#include "app/stats_samples.h"
#include "app/stats_table.h"
#include "colony/census.h"
#include "runner/runner.h"
#include "window/stats_charts.h"
#include "window/stats_window.h"
#include "window_fixture.h"

namespace {

/// The actions the window tests take, as the runner's scenario; food and a nest by the crowd on
/// the start word, so that the ants bite and carry within a few hundred ticks.
constexpr const char* Actions = "press 300 230 food\npress 200 230 nest\n";
constexpr int StepsTaken = 400;

TStatsWindow* StatsWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* stats = qobject_cast<TStatsWindow*>(widget)) {
            return stats;
        }
    }
    qFatal("no statistics window");
}

void PressKey(QWidget* control, Qt::Key key) {
    control->setFocus();
    QTest::keyClick(control, key);
}

/// The scenario's actions through the window: the tools chosen and the field pressed with the
/// mouse, then StepsTaken single steps while paused.
void ForageInWindow(TMainWindow& window) {
    auto* tools = Child<TRadioGroup>(window, "RG1");
    auto* field = Child<TFieldView>(window, "FieldView");
    QTest::mouseClick(tools->Item(static_cast<int>(TTool::Food)), Qt::LeftButton);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(300, 230));
    QTest::mouseClick(tools->Item(static_cast<int>(TTool::Nest)), Qt::LeftButton);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(200, 230));
    PressKey(Control(window, "Edit1"), Qt::Key_F5);
    for (int tick = 0; tick < StepsTaken; ++tick) {
        PressKey(Control(window, "Edit1"), Qt::Key_F6);
    }
}

/// The same actions through the runner on a fresh garden.
TGarden ForageInRunner(const std::string& extra = "") {
    TGarden garden;
    garden.Start();
    RunCommands(garden,
                ParseScenario(Actions + extra + "tick " + std::to_string(StepsTaken) + "\n"));
    return garden;
}

/// The figures the window shows, read from its labels back into a stats row.
std::string RowOfLabels(const TStatsWindow& stats) {
    QString header = QString::fromStdString(StatsHeader());
    header.chop(1);
    QStringList row;
    for (const QString& column : header.split(QLatin1Char(','))) {
        QString text = Child<QLabel>(stats, qPrintable(column))->text();
        if (column == QLatin1String("food_left")) {
            text.replace(QLatin1Char(','), QLatin1Char('.'));
        } else if (column == QLatin1String("source_bites") ||
                   column == QLatin1String("nest_deliveries")) {
            text = text == QStringLiteral("–") ? QString() : text.remove(QLatin1Char(' '));
        }
        row.append(text);
    }
    return row.join(QLatin1Char(',')).toStdString() + "\n";
}

std::string ReadWhole(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

} // namespace

class TStatsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void f2OpensAndClosesFromEveryControl_data();
    void f2OpensAndClosesFromEveryControl();
    void f2OrEscInTheStatisticsWindowClosesIt_data();
    void f2OrEscInTheStatisticsWindowClosesIt();
    void figuresAreTheRunnersRowAtTheSameTick();
    void csvIsTheRunnersSeries();
    void picturesAreSavedAndFailuresAreMessages();
    void placeAndSizeAreKept();
    void closingTheMainWindowClosesIt();
    void aLoadedColonyStartsTheSeriesAfresh();
    void theSettingsInForceAreShown();

private:
    QTemporaryDir settings_;
};

// The window's place is kept in QSettings: here in a folder of the test's own.
void TStatsWindowTest::initTestCase() {
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
}

void TStatsWindowTest::f2OpensAndClosesFromEveryControl_data() {
    QTest::addColumn<QString>("control");
    for (const char* control : {"Edit1", "Edit3", "Edit4", "tool", "D1"}) {
        QTest::addRow("%s", control) << QString::fromLatin1(control);
    }
}

void TStatsWindowTest::f2OpensAndClosesFromEveryControl() {
    QFETCH(QString, control);
    const auto window = ShowFreshWindow();
    QVERIFY(Activate(*window));
    PressKey(Control(*window, control), Qt::Key_F2);
    TStatsWindow* stats = StatsWindow();
    QVERIFY(stats->isVisible());
    QCOMPARE(stats->windowTitle(), QStringLiteral("Wuselgarten – Statistik"));
    QVERIFY(QTest::qWaitForWindowActive(stats));

    QVERIFY(Activate(*window));
    PressKey(Control(*window, control), Qt::Key_F2);
    QVERIFY(!stats->isVisible());
    // The key opens it again: it is the same window.
    PressKey(Control(*window, control), Qt::Key_F2);
    QVERIFY(stats->isVisible());
    QCOMPARE(StatsWindow(), stats);
}

void TStatsWindowTest::f2OrEscInTheStatisticsWindowClosesIt_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    for (const char* control : {"SaveCsv", "SaveCharts", "SaveTrailMap"}) {
        QTest::addRow("%s F2", control) << QString::fromLatin1(control) << int{Qt::Key_F2};
        QTest::addRow("%s Esc", control) << QString::fromLatin1(control) << int{Qt::Key_Escape};
    }
}

void TStatsWindowTest::f2OrEscInTheStatisticsWindowClosesIt() {
    QFETCH(QString, control);
    QFETCH(int, key);
    const auto window = ShowFreshWindow();
    QVERIFY(Activate(*window));
    PressKey(Control(*window, "Edit1"), Qt::Key_F2);
    TStatsWindow* stats = StatsWindow();
    QVERIFY(QTest::qWaitForWindowActive(stats));
    PressKey(Child<QWidget>(*stats, qPrintable(control)), static_cast<Qt::Key>(key));
    QVERIFY(!stats->isVisible());
    // Esc there closes the statistics alone, never the main window.
    QVERIFY(window->isVisible());
    // Closed, it hands the keys back to the main window.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

// The window gathers from the first tick whether shown or not, and shows exactly what the
// runner writes for the same actions at the same tick.
void TStatsWindowTest::figuresAreTheRunnersRowAtTheSameTick() {
    const auto window = ShowFreshWindow();
    QVERIFY(Activate(*window));
    ForageInWindow(*window);
    PressKey(Control(*window, "Edit1"), Qt::Key_F2);
    TStatsWindow* stats = StatsWindow();
    stats->Refresh();

    const TGarden runner = ForageInRunner();
    const std::string row = StatsRow(runner.World());
    QCOMPARE(RowOfLabels(*stats), row);
    QCOMPARE(Child<QLabel>(*stats, "tick")->text(), QString::number(StepsTaken));
    QVERIFY2(runner.World().Counts().Bites > 0, row.c_str());
    QVERIFY(Child<QLabel>(*stats, "ticks_per_second") != nullptr);

    // The charts: one point per 100 ticks, the ants with a crumb as the census counted them.
    const QList<QPointF> carrying =
        Child<TStatsCharts>(*stats, "StatsCharts")->Points(QStringLiteral("Krümel"));
    QCOMPARE(carrying.size(), qsizetype{StepsTaken / 100});
    QCOMPARE(carrying.back(),
             QPointF(StepsTaken,
                     static_cast<double>(
                         TakeCensus(runner.World().Colony(), runner.World().Map()).Carrying)));
    const TCensus census = TakeCensus(runner.World().Colony(), runner.World().Map());
    const QList<QPointF> informed =
        Child<TStatsCharts>(*stats, "StatsCharts")->Points(QStringLiteral("gehört"));
    QCOMPARE(informed.back(), QPointF(StepsTaken, static_cast<double>(census.Informed)));
    const QList<QPointF> fresh = Child<TStatsCharts>(*stats, "StatsCharts")
                                     ->Points(QStringLiteral("vor weniger als 500 Takten"));
    QCOMPARE(fresh.back(), QPointF(StepsTaken, static_cast<double>(census.FreshNews)));
    QVERIFY(census.Informed > 0);
    const QList<QPointF> bites =
        Child<TStatsCharts>(*stats, "StatsCharts")->Points(QStringLiteral("Bissen"));
    const TStatsSample& last = stats->Samples().Samples().back();
    const TStatsSample& before = stats->Samples().Samples()[StepsTaken / 100 - 2];
    QCOMPARE(bites.back().y(), static_cast<double>(last.Bites - before.Bites));
}

// A field's text can read otherwise than it looks: "0.3 " with a blank reads as 3, as the fields
// read numbers; the statistics show what the colony uses.
void TStatsWindowTest::theSettingsInForceAreShown() {
    const auto window = ShowFreshWindow();
    QVERIFY(Activate(*window));
    Child<QLineEdit>(*window, "Edit1")->setText(QStringLiteral("120"));
    Child<QLineEdit>(*window, "Edit3")->setText(QStringLiteral("0.3 "));
    Child<QLineEdit>(*window, "Edit4")->setText(QStringLiteral("5"));
    QTest::mouseClick(Child<QPushButton>(*window, "D1"), Qt::LeftButton);
    PressKey(Control(*window, "Edit1"), Qt::Key_F2);
    TStatsWindow* stats = StatsWindow();
    stats->Refresh();
    QCOMPARE(Child<QLabel>(*stats, "settings")->text(), QStringLiteral("120 · 3 · 5"));
}

void TStatsWindowTest::csvIsTheRunnersSeries() {
    const QTemporaryDir dir;
    const auto window = ShowFreshWindow();
    QVERIFY(Activate(*window));
    ForageInWindow(*window);
    const QString saved = dir.filePath(QStringLiteral("fenster.csv"));
    QCOMPARE(StatsWindow()->SaveCsv(saved), QString());

    const std::string runnerPath = dir.filePath(QStringLiteral("runner.csv")).toStdString();
    ForageInRunner("stats " + runnerPath + " every 100\n");
    const std::string expected = ReadWhole(QString::fromStdString(runnerPath));
    QCOMPARE(ReadWhole(saved), expected);
    QCOMPARE(QString::fromStdString(expected).count(QLatin1Char('\n')),
             qsizetype{1 + StepsTaken / 100});
}

void TStatsWindowTest::picturesAreSavedAndFailuresAreMessages() {
    const QTemporaryDir dir;
    const auto window = ShowFreshWindow();
    QVERIFY(Activate(*window));
    ForageInWindow(*window);
    PressKey(Control(*window, "Edit1"), Qt::Key_F2);
    TStatsWindow* stats = StatsWindow();

    const QString charts = dir.filePath(QStringLiteral("diagramme.png"));
    const QString trails = dir.filePath(QStringLiteral("spuren.png"));
    QCOMPARE(stats->SaveCharts(charts), QString());
    QCOMPARE(stats->SaveTrailMap(trails), QString());
    QCOMPARE(QImage(charts).size(), Child<QWidget>(*stats, "StatsCharts")->size());
    const QImage map(trails);
    QCOMPARE(map.size(), QSize(640, 479));
    // Ants with a crumb walked from the food to the nest: some of the map glows.
    int glowing = 0;
    for (int y = 0; y < map.height(); ++y) {
        for (int x = 0; x < map.width(); ++x) {
            const QRgb pixel = map.pixel(x, y);
            glowing += qRed(pixel) > 150 && qBlue(pixel) < qRed(pixel) / 2 ? 1 : 0;
        }
    }
    QVERIFY(glowing > 20);

    // A folder that is not there, and a folder in the file's place: a German message, no file.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ordner.csv")));
    const QString missing = dir.filePath(QStringLiteral("fehlt/statistik.csv"));
    const QString folder = dir.filePath(QStringLiteral("ordner.csv"));
    const QList<std::pair<QString, QString>> refusals = {
        {missing, "den Ordner „" + dir.filePath(QStringLiteral("fehlt")) + "“ gibt es nicht"},
        {folder, QStringLiteral("dort ist ein Ordner")}};
    for (const auto& [path, reason] : refusals) {
        const QString expected = "„" + path + "“ lässt sich nicht schreiben: " + reason;
        QCOMPARE(stats->SaveCsv(path), expected);
        QCOMPARE(stats->SaveTrailMap(path), expected);
        QCOMPARE(stats->SaveCharts(path), expected);
    }
    QVERIFY(!QFile::exists(missing));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("diagramme.png"), QStringLiteral("spuren.png")}));
}

// Closed and opened again, and in a new run, the window comes back where it was.
void TStatsWindowTest::placeAndSizeAreKept() {
    const QRect placed(130, 90, 1100, 700);
    {
        const auto window = ShowFreshWindow();
        QVERIFY(Activate(*window));
        PressKey(Control(*window, "Edit1"), Qt::Key_F2);
        TStatsWindow* stats = StatsWindow();
        stats->setGeometry(placed);
        QVERIFY(Activate(*window));
        PressKey(Control(*window, "Edit1"), Qt::Key_F2);
        PressKey(Control(*window, "Edit1"), Qt::Key_F2);
        QCOMPARE(stats->geometry(), placed);
    }
    const auto window = ShowFreshWindow();
    QVERIFY(Activate(*window));
    PressKey(Control(*window, "Edit1"), Qt::Key_F2);
    QCOMPARE(StatsWindow()->geometry(), placed);
}

void TStatsWindowTest::closingTheMainWindowClosesIt() {
    const auto window = ShowFreshWindow();
    QVERIFY(Activate(*window));
    PressKey(Control(*window, "Edit1"), Qt::Key_F2);
    TStatsWindow* stats = StatsWindow();
    QVERIFY(stats->isVisible());
    window->close();
    QVERIFY(!stats->isVisible());
}

// A state saved at a later tick than the window's: the series holds the loaded colony's rows
// alone, as the runner's series begun right after the same load.
void TStatsWindowTest::aLoadedColonyStartsTheSeriesAfresh() {
    const QTemporaryDir dir;
    const std::string state = dir.filePath(QStringLiteral("later.wusel")).toStdString();
    ForageInRunner("tick 700\nsave " + state + "\n");
    const auto window = ShowFreshWindow();
    QVERIFY(Activate(*window));
    ForageInWindow(*window);
    QVERIFY(window->LoadState(QString::fromStdString(state)));
    for (int tick = 0; tick < 200; ++tick) {
        PressKey(Control(*window, "Edit1"), Qt::Key_F6);
    }
    const QString saved = dir.filePath(QStringLiteral("fenster.csv"));
    QCOMPARE(StatsWindow()->SaveCsv(saved), QString());

    const std::string runnerPath = dir.filePath(QStringLiteral("runner.csv")).toStdString();
    TGarden runner;
    runner.Start();
    RunCommands(runner, ParseScenario("load " + state + "\nstats " + runnerPath +
                                      " every 100\ntick 200\n"));
    const std::string expected = ReadWhole(QString::fromStdString(runnerPath));
    QCOMPARE(ReadWhole(saved), expected);
    QVERIFY(expected.find("\n900,") != std::string::npos);
}

WINDOW_TEST(TStatsWindowTest);

#include "stats_window_test.moc"

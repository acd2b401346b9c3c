/*
 * Drives the main window with real key and mouse events and compares its title, its drawn field
 * and its ant windows with values worked out from the garden behind it. Every test starts from
 * ForagingWindow, which leaves the simulation paused with food and a nest set, so the colony moves
 * on only when a test sends F6. Expected pictures are composed afresh from the same world, or from
 * a second garden given the same presses, and compared pixel by pixel with what the field shows.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>
#include <string>

#include "app/ant_figures.h"
#include "app/view_picture.h"
#include "window/ant_window.h"
#include "window_fixture.h"

// The views of F3 and the inspector of F4: what the title says, what the field shows, that a
// pick changes nothing and is not recorded, and the ant's window.

namespace {

void Key(TMainWindow& window, Qt::Key key) {
    QTest::keyClick(&window, key);
}

/// A window shown, active and paused, with food and a nest and some ticks behind it.
std::unique_ptr<TMainWindow> ForagingWindow(int ticks) {
    // ShowFreshWindow has stopped the timer and F5 pauses, so exactly the given number of F6 steps
    // lie behind the window returned.
    auto window = ShowFreshWindow();
    if (!Activate(*window)) {
        // Handed back without presses or ticks if it could not be activated; the caller's own
        // checks then fail.
        return window;
    }
    Key(*window, Qt::Key_F5);
    Choose(*window, TTool::Food);
    PressField(*window, QPoint(320, 130));
    Choose(*window, TTool::Nest);
    PressField(*window, QPoint(320, 310));
    for (int i = 0; i < ticks; ++i) {
        Key(*window, Qt::Key_F6);
    }
    return window;
}

/// The point of the ant of that index in the colony, as a press on the field gives it.
QPoint AtAnt(const TMainWindow& window, size_t index) {
    const TVector3 position = window.Garden().World().Colony().Ants[index]->Position;
    return {static_cast<int>(position.X), static_cast<int>(position.Y)};
}

QString Read(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty text, so the checks on its content fail.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TViewWindowTest : public QObject {
    Q_OBJECT

private slots:
    void f3CyclesTheViewsAndTheTitleSaysWhich();
    void meetingsAreRecordedOnlyWhileAViewOrAnInspectorNeedsThem();
    void aPickWhileWatchingIgnoresTheToolAndIsNotRecorded();
    void theAntsWindowShowsItsFiguresAndWhenItIsGone();
    void severalAntWindowsAtOnce();
};

void TViewWindowTest::f3CyclesTheViewsAndTheTitleSaysWhich() {
    const auto window = ForagingWindow(300);
    // Kept from tick 300 to prove at the end that the map's frame did change with the one further
    // tick.
    const std::vector<uint32_t> frame = Pixels(window->Garden().World().Map().Frame());
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause"));
    QVERIFY(ShowsPixels(ShownField(*window), window->Garden().World().Map().Frame()));
    Key(*window, Qt::Key_F3);
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Wissen, Pause"));
    // The expected picture is composed here from the same paused world, so both show the same
    // tick.
    TViewPicture knowledge;
    knowledge.Compose(window->Garden().World(), TView::Knowledge, nullptr);
    QVERIFY(ShowsPixels(ShownField(*window), knowledge.Picture()));
    Key(*window, Qt::Key_F3);
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Gespräche, Pause"));
    // A tick taken while this view is on, so that there are meetings to draw; it is also the 301st
    // tick of this colony.
    Key(*window, Qt::Key_F6);
    QVERIFY(!ShowsPixels(ShownField(*window), window->Garden().World().Map().Frame()));
    Key(*window, Qt::Key_F3);
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause"));
    QVERIFY(ShowsPixels(ShownField(*window), window->Garden().World().Map().Frame()));
    // The views drew over copies: the frame is the one the ticks composed.
    TGarden alone;
    alone.Start();
    alone.Press(320, 130, TTool::Food);
    alone.Press(320, 310, TTool::Nest);
    // 300 ticks from ForagingWindow and the one F6 above. The comparison needs equal actions at
    // equal ticks to give equal frames, so a tick added to the window must be added here too.
    for (int i = 0; i < 301; ++i) {
        alone.Tick();
    }
    QVERIFY(Pixels(alone.World().Map().Frame()) == Pixels(window->Garden().World().Map().Frame()));
    QVERIFY(frame != Pixels(window->Garden().World().Map().Frame()));
}

void TViewWindowTest::meetingsAreRecordedOnlyWhileAViewOrAnInspectorNeedsThem() {
    const auto window = ForagingWindow(50);
    const TWorld& world = window->Garden().World();
    QVERIFY(world.ExchangeObserver() == nullptr);
    Key(*window, Qt::Key_F3);
    QVERIFY2(world.ExchangeObserver() == nullptr, "the knowledge view needs none");
    Key(*window, Qt::Key_F3);
    QVERIFY(world.ExchangeObserver() != nullptr);
    Key(*window, Qt::Key_F3);
    QVERIFY(world.ExchangeObserver() == nullptr);
    Key(*window, Qt::Key_F4);
    // The pick opens an ant window while the plain view is on, so the observer cannot be owed to a
    // view.
    PressField(*window, AtAnt(*window, 7));
    QCOMPARE(window->AntWindows().size(), qsizetype{1});
    QVERIFY(world.ExchangeObserver() != nullptr);
    window->AntWindows().front()->close();
    // Checked straight after close() with no event loop in between: the list and the observer must
    // be up to date when close() returns.
    QCOMPARE(window->AntWindows().size(), qsizetype{0});
    QVERIFY(world.ExchangeObserver() == nullptr);
}

void TViewWindowTest::aPickWhileWatchingIgnoresTheToolAndIsNotRecorded() {
    const QTemporaryDir dir;
    const auto window = ForagingWindow(100);
    const QString path = dir.filePath(QStringLiteral("session.txt"));
    // Begun after the food and nest presses of ForagingWindow, so neither of them counts among the
    // recorded presses below.
    QVERIFY(window->StartRecording(path));
    Choose(*window, TTool::Obstacle);
    const size_t scenery = window->Garden().World().Scenery().Count();
    Key(*window, Qt::Key_F4);
    QVERIFY(window->Watching());
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Beobachten, Pause, Aufnahme"));
    const QPoint point = AtAnt(*window, 11);
    // The expected id comes from NearestAnt and not from index 11, since in a crowd another ant
    // can be nearer to the truncated point.
    const std::optional<TAntId> nearest =
        NearestAnt(window->Garden().World(), point.x(), point.y());
    QVERIFY(nearest.has_value());
    PressField(*window, point);
    QCOMPARE(window->Garden().World().Scenery().Count(), scenery);
    QCOMPARE(window->AntWindows().size(), qsizetype{1});
    QCOMPARE(window->AntWindows().front()->windowTitle(),
             QStringLiteral("Wuselgarten – Ameise %1").arg(*nearest));
    // A press far from every ant picks none.
    PressField(*window, QPoint(5, 5));
    QCOMPARE(window->AntWindows().size(), qsizetype{1});
    Key(*window, Qt::Key_F4);
    QVERIFY(!window->Watching());
    // The obstacle tool chosen before watching is still in force, so this press adds one piece of
    // scenery and is the only one to reach the recording.
    PressField(*window, QPoint(100, 400));
    QCOMPARE(window->Garden().World().Scenery().Count(), scenery + 1);
    window->StopRecording();
    const QString recorded = Read(path);
    QCOMPARE(recorded.count(QStringLiteral("\npress ")), 1);
    QVERIFY2(recorded.contains(QStringLiteral("\npress 100 400 obstacle\n")), qPrintable(recorded));
}

void TViewWindowTest::theAntsWindowShowsItsFiguresAndWhenItIsGone() {
    const auto window = ForagingWindow(200);
    Key(*window, Qt::Key_F4);
    // High enough that the cut to 1000 ants further down, which leaves indexes 0 to 999, removes
    // this ant.
    const size_t index = 1990;
    const TAntId id = window->Garden().World().Colony().Ants[index]->Id;
    PressField(*window, AtAnt(*window, index));
    QCOMPARE(window->AntWindows().size(), qsizetype{1});
    TAntWindow* antWindow = window->AntWindows().front();
    QCOMPARE(antWindow->Id(), id);
    // Brings the main window back to the front after the pick has opened another one, before keys
    // are sent to it.
    QVERIFY(Activate(*window));
    for (int i = 0; i < 40; ++i) {
        Key(*window, Qt::Key_F6);
    }
    antWindow->Refresh();
    const TConversations none;
    const auto figures = InspectAnt(window->Garden().World(), id, none);
    QVERIFY(figures.has_value());
    const auto lines = AntFigureLines(*figures);
    QCOMPARE(Child<QLabel>(*antWindow, "AntFigure0")->text(), QString::number(Ticks(*window)));
    for (size_t i = 1; i + 2 < lines.size(); ++i) {
        QCOMPARE(Child<QLabel>(*antWindow, qPrintable(QStringLiteral("AntFigure%1").arg(i)))
                     ->text()
                     .toStdString(),
                 lines[i].second);
    }
    // The field marks the ant in every view.
    TViewPicture marked;
    const TAntId inspected[] = {id};
    marked.Compose(window->Garden().World(), TView::Nature, nullptr, inspected);
    QVERIFY(ShowsPixels(ShownField(*window), marked.Picture()));
    // The colony shrinks below it: the window says so and keeps its last figures.
    const QString before = Child<QLabel>(*antWindow, "AntFigure3")->text();
    auto* count = Child<QLineEdit>(*window, "Edit1");
    count->setText(QStringLiteral("1000"));
    // Return makes the window take over the number; setText alone only changes the field's text.
    QTest::keyClick(count, Qt::Key_Return);
    antWindow->Refresh();
    QVERIFY(antWindow->Gone());
    QVERIFY(Child<QLabel>(*antWindow, "AntStatus")
                ->text()
                .startsWith(QStringLiteral("Diese Ameise gibt es nicht mehr")));
    QCOMPARE(antWindow->windowTitle(),
             QStringLiteral("Wuselgarten – Ameise %1 (entfernt)").arg(id));
    QCOMPARE(Child<QLabel>(*antWindow, "AntFigure3")->text(), before);
    QVERIFY2(ShowsPixels(ShownField(*window), window->Garden().World().Map().Frame()),
             "no ring for an ant that is gone");
}

void TViewWindowTest::severalAntWindowsAtOnce() {
    const auto window = ForagingWindow(100);
    Key(*window, Qt::Key_F4);
    PressField(*window, AtAnt(*window, 3));
    PressField(*window, AtAnt(*window, 1500));
    // No tick lies between the presses, so ant 3 is still at the same point and the same ant is
    // picked again.
    PressField(*window, AtAnt(*window, 3));
    QCOMPARE(window->AntWindows().size(), qsizetype{2}); // a second pick raises the first
    window->close();
    QCOMPARE(window->AntWindows().size(), qsizetype{0});
}

WINDOW_TEST(TViewWindowTest);

#include "view_window_test.moc"

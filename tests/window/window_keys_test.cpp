/*
 * Drives real TMainWindow objects with simulated keys and clicks, and judges the result by the
 * window title, the AE1 timer, the tick count, the picture shown and the world's state. Each test
 * opens windows of its own, so none relies on what another left behind. Keys reach a window only
 * once it is active, so a test calls Activate before its first PressKey; windows that are only
 * clicked or ticked by hand skip that. Tests of the running loop use ShowRunningWindow, while
 * those that count ticks exactly start from ShowFreshWindow, whose loop stands still.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>

#include "app/mouse_tools.h"
#include "app/state_dump.h"
#include "window_fixture.h"

namespace {

// Gives the control the focus and presses the key there, as a user does.
void PressKey(TMainWindow& window, const QString& control, Qt::Key key) {
    // Looked up anew at each press, because "tool" means an item that is not chosen at that
    // moment. A pointer kept from an earlier press could name the chosen item after a change of
    // tool.
    QWidget* focused = Control(window, control);
    focused->setFocus();
    QTest::keyClick(focused, key);
}

// Whether the loop has stopped: no tick runs while the events of 50 ms are handled.
bool StaysStill(const TMainWindow& window) {
    // qWait handles events while it waits, so a timer still running would get its chance to tick
    // here. A plain sleep would block the loop and let a running window pass as still.
    const uint64_t before = Ticks(window);
    QTest::qWait(50);
    return Ticks(window) == before;
}

// Whether the loop runs on by itself: from tick 7 it has to reach tick 10. The wait ends as soon
// as that happens; the 20 seconds are only the limit for a slow machine. Three ticks rather than
// one keep a single step or a last pending tick from passing as a running loop.
bool KeepsTicking(const TMainWindow& window) {
    const uint64_t before = Ticks(window);
    return QTest::qWaitFor([&] { return Ticks(window) >= before + 3; }, 20000);
}

// Only writes the texts; the world takes them over with the button D1 or with Return in an edit. A
// test can therefore fill in 3000 and still expect the 2000 ants of the start.
void SetFields(TMainWindow& window, const QString& count, const QString& randomness,
               const QString& speed) {
    Child<QLineEdit>(window, "Edit1")->setText(count);
    Child<QLineEdit>(window, "Edit3")->setText(randomness);
    Child<QLineEdit>(window, "Edit4")->setText(speed);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for the slot of the same name without that ending, which then runs once
// for each row, so such a pair must be renamed together.
class TWindowKeysTest : public QObject {
    Q_OBJECT

private slots:
    void pauseStopsAndResumesFromEveryControl_data();
    void pauseStopsAndResumesFromEveryControl();
    void stepRunsExactlyOneTickWhilePaused();
    void pacesWalkTheLadderAndStopAtItsEnds();
    void titleShowsPauseAndPaceTogether();
    void typingIntoAnEditIsNoKey_data();
    void typingIntoAnEditIsNoKey();
    void fixedPaceStillTicks();
    void sameActionsGiveTheSameColonyAtAnyPace_data();
    void sameActionsGiveTheSameColonyAtAnyPace();
    void pressAndButtonShowAtOnceWhilePaused_data();
    void pressAndButtonShowAtOnceWhilePaused();
    void returnInEachEditAppliesLikeTheButton_data();
    void returnInEachEditAppliesLikeTheButton();
    void returnElsewhereAppliesNothing();
    void keysDoNothingWithoutAWorld();
    void helpOpensAndCloses_data();
    void helpOpensAndCloses();
    void helpListsEveryKeyToolAndSetting();
    void closingTheWindowClosesTheHelp();
};

void TWindowKeysTest::pauseStopsAndResumesFromEveryControl_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::Key>("key");
    // F5 must pause from the edits too, but the space is tested only on the tool and the button:
    // in an edit it is text. That gives five rows for F5 and two for the space.
    for (const char* control : {"Edit1", "Edit3", "Edit4", "tool", "D1"}) {
        QTest::addRow("F5 in %s", control) << QString::fromLatin1(control) << Qt::Key_F5;
    }
    for (const char* control : {"tool", "D1"}) {
        QTest::addRow("space on %s", control) << QString::fromLatin1(control) << Qt::Key_Space;
    }
}

void TWindowKeysTest::pauseStopsAndResumesFromEveryControl() {
    QFETCH(QString, control);
    QFETCH(Qt::Key, key);
    const auto window = ShowRunningWindow();
    QVERIFY(Activate(*window));
    // The edits now differ from the world, so a space that pressed D1 by mistake would show as
    // 3000 ants instead of 2000.
    SetFields(*window, "3000", "0.2", "1");
    QVERIFY(KeepsTicking(*window));
    PressKey(*window, control, key);
    QVERIFY(!Child<QTimer>(*window, "AE1")->isActive());
    QVERIFY(StaysStill(*window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause"));
    // The space paused and did not press the button or choose another tool.
    QCOMPARE(window->Garden().World().Colony().Ants.size(), size_t{2000});
    // The space went to an item that was not chosen, so index 0 staying chosen proves that the
    // item did not take the key.
    QCOMPARE(Child<TRadioGroup>(*window, "RG1")->ItemIndex(), 0);

    // The same key at the same control must also undo the pause, and the title loses its addition
    // again.
    PressKey(*window, control, key);
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten"));
    QVERIFY(KeepsTicking(*window));
}

// F6 steps only while paused: in a window whose loop is stopped without a pause it does nothing.
void TWindowKeysTest::stepRunsExactlyOneTickWhilePaused() {
    const auto window = ShowFreshWindow();
    QVERIFY(Activate(*window));
    PressKey(*window, "Edit1", Qt::Key_F6);
    QCOMPARE(Ticks(*window), uint64_t{0});
    // The first F5 pauses the window and the second resumes it, which also starts the loop that
    // ShowFreshWindow had stopped. The third, below, pauses a loop that is really running.
    PressKey(*window, "Edit1", Qt::Key_F5);
    PressKey(*window, "Edit1", Qt::Key_F5);
    QVERIFY(KeepsTicking(*window));
    PressKey(*window, "Edit1", Qt::Key_F5);
    // Read after the pause, so the number no longer moves by itself. If it is 12, the three steps
    // must give exactly 13, 14 and 15.
    const uint64_t paused = Ticks(*window);
    for (uint64_t step = 1; step <= 3; ++step) {
        // The second step comes from a tool and the others from an edit, so stepping is seen to
        // work from both kinds of control.
        PressKey(*window, step == 2 ? "tool" : "Edit4", Qt::Key_F6);
        QCOMPARE(Ticks(*window), paused + step);
        QVERIFY(StaysStill(*window));
        // A step has to bring the new frame to the screen as well, not just count a tick.
        QVERIFY(ShowsPixels(ShownField(*window), window->Garden().World().Map().Frame()));
    }
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause"));
}

void TWindowKeysTest::pacesWalkTheLadderAndStopAtItsEnds() {
    const auto window = ShowRunningWindow();
    QVERIFY(Activate(*window));
    // Seven presses for six paces: the first leaves full speed for 480, the sixth reaches 15, and
    // the seventh must stay at 15.
    const QStringList down = {"480", "240", "120", "60", "30", "15", "15"};
    for (const QString& pace : down) {
        PressKey(*window, "Edit3", Qt::Key_F7);
        QCOMPARE(window->windowTitle(), "Wuselgarten – " + pace + " Takte/s");
    }
    const QStringList up = {"30", "60", "120", "240", "480"};
    for (const QString& pace : up) {
        PressKey(*window, "D1", Qt::Key_F8);
        QCOMPARE(window->windowTitle(), "Wuselgarten – " + pace + " Takte/s");
    }
    // The first press goes from 480 to full speed, which the title shows by naming no pace. The
    // second finds nothing faster and changes nothing.
    for (int beyondTheTop = 0; beyondTheTop < 2; ++beyondTheTop) {
        PressKey(*window, "tool", Qt::Key_F8);
        QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten"));
    }
    QVERIFY(KeepsTicking(*window));
}

void TWindowKeysTest::titleShowsPauseAndPaceTogether() {
    const auto window = ShowRunningWindow();
    QVERIFY(Activate(*window));
    PressKey(*window, "Edit1", Qt::Key_F5);
    // The pace can be changed during a pause. Only the title follows; the check after the loop
    // makes sure that no change of pace set the ticks going again.
    for (const char* pace : {"480", "240", "120"}) {
        PressKey(*window, "Edit1", Qt::Key_F7);
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("Wuselgarten – Pause, %1 Takte/s").arg(pace));
    }
    QVERIFY(StaysStill(*window));
    PressKey(*window, "Edit1", Qt::Key_F5);
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – 120 Takte/s"));
    QVERIFY(KeepsTicking(*window));
}

// The texts for Edit1, Edit3 and Edit4 each contain a space, the one pause key that is also a
// character. It has to arrive in the edit as typed and must not pause the window.
void TWindowKeysTest::typingIntoAnEditIsNoKey_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Edit1") << "Edit1"
                           << " 5 6"
                           << " 5 6";
    QTest::newRow("Edit3") << "Edit3"
                           << "0 78"
                           << "0 78";
    QTest::newRow("Edit4") << "Edit4"
                           << " 7"
                           << " 7";
}

void TWindowKeysTest::typingIntoAnEditIsNoKey() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const auto window = ShowRunningWindow();
    QVERIFY(Activate(*window));
    auto* field = Child<QLineEdit>(*window, qPrintable(edit));
    field->setFocus();
    field->clear();
    // Sends the characters one by one as key events. setText would go round the key handling that
    // is being tested here.
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), shown);
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten"));
    QVERIFY(Child<QTimer>(*window, "AE1")->isActive());
    QVERIFY(KeepsTicking(*window));
}

// Timing belongs to the benchmarks; here the paced loop only has to keep running.
void TWindowKeysTest::fixedPaceStillTicks() {
    const auto window = ShowRunningWindow();
    QVERIFY(Activate(*window));
    PressKey(*window, "Edit1", Qt::Key_F7);
    // At a fixed pace AE1 fires once per start and has to be started again for the next tick; at
    // full speed, after F8 below, it repeats by itself. KeepsTicking after each change shows that
    // neither way runs dry.
    QVERIFY(Child<QTimer>(*window, "AE1")->isSingleShot());
    QCOMPARE(Child<QTimer>(*window, "AE1")->timerType(), Qt::PreciseTimer);
    QVERIFY(KeepsTicking(*window));
    PressKey(*window, "Edit1", Qt::Key_F8);
    QVERIFY(!Child<QTimer>(*window, "AE1")->isSingleShot());
    QVERIFY(KeepsTicking(*window));
}

// The number is how often F7 is pressed: 0 stays at full speed, 1 gives 480, and 3 goes through
// 480 and 240 to 120.
void TWindowKeysTest::sameActionsGiveTheSameColonyAtAnyPace_data() {
    QTest::addColumn<int>("slower");
    QTest::newRow("as fast as possible") << 0;
    QTest::newRow("480 Takte/s") << 1;
    QTest::newRow("120 Takte/s") << 3;
}

// One window runs by its loop at a pace, pauses at tick 20, takes a press and an apply (by
// Return) while paused, steps five ticks, runs on and pauses at tick 40; another ticks by hand
// and does the same at tick 20. Both end with the same state and the same frame.
void TWindowKeysTest::sameActionsGiveTheSameColonyAtAnyPace() {
    QFETCH(int, slower);
    const auto paced = ShowFreshWindow();
    QVERIFY(Activate(*paced));
    // Pausing first lets the pace be set and the handler below be connected while the count is
    // still 0. Otherwise ticks could pass before the handler watches for tick 20.
    PressKey(*paced, "Edit1", Qt::Key_F5);
    for (int i = 0; i < slower; ++i) {
        PressKey(*paced, "Edit1", Qt::Key_F7);
    }
    // Pausing from inside the signal stops the loop exactly at ticks 20 and 40. A test that polled
    // the count from outside could see 20 too late and pause at 21 or beyond, and the two windows
    // would no longer match.
    connect(paced.get(), &TMainWindow::Ticked, paced.get(), [&] {
        if (Ticks(*paced) == 20 || Ticks(*paced) == 40) {
            QTest::keyClick(paced.get(), Qt::Key_F5);
        }
    });
    QCOMPARE(Ticks(*paced), uint64_t{0});
    PressKey(*paced, "Edit1", Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(Ticks(*paced), uint64_t{20}, 20000);
    QVERIFY(StaysStill(*paced));
    // Taken once and used for both windows, so that the press lands on the same spot in each.
    const QPoint point = NearFirstAnt(*paced);
    Choose(*paced, TTool::Food);
    PressField(*paced, point);
    SetFields(*paced, "2100", "0.3", "2");
    PressKey(*paced, "Edit1", Qt::Key_Return);
    // These are ticks 21 to 25. The loop then runs the other 15 up to tick 40, which together
    // match the 20 ticks that the second window makes by hand after its press and apply.
    for (int step = 0; step < 5; ++step) {
        PressKey(*paced, "Edit1", Qt::Key_F6);
    }
    PressKey(*paced, "Edit1", Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(Ticks(*paced), uint64_t{40}, 20000);
    QVERIFY(StaysStill(*paced));

    const auto byHand = ShowFreshWindow();
    for (int tick = 0; tick < 20; ++tick) {
        byHand->Garden().Tick();
    }
    Choose(*byHand, TTool::Food);
    PressField(*byHand, point);
    SetFields(*byHand, "2100", "0.3", "2");
    // The button stands in for the Return used in the first window, so the comparison also holds
    // the two ways of applying against each other.
    QTest::mouseClick(Child<QPushButton>(*byHand, "D1"), Qt::LeftButton);
    for (int tick = 0; tick < 20; ++tick) {
        byHand->Garden().Tick();
    }
    // Makes sure the settings were really applied. Without this, two windows that had both ignored
    // them would still compare as equal.
    QCOMPARE(byHand->Garden().World().Colony().Ants.size(), size_t{2100});
    QVERIFY(FormatState(paced->Garden().World()) == FormatState(byHand->Garden().World()));
    QVERIFY(Pixels(paced->Garden().World().Map().Frame()) ==
            Pixels(byHand->Garden().World().Map().Frame()));
}

void TWindowKeysTest::pressAndButtonShowAtOnceWhilePaused_data() {
    QTest::addColumn<int>("ticks");
    QTest::newRow("before the first tick") << 0;
    QTest::newRow("after three ticks") << 3;
}

// While paused, a press and the button change the world and the frame shown at once; no tick
// runs for it.
void TWindowKeysTest::pressAndButtonShowAtOnceWhilePaused() {
    QFETCH(int, ticks);
    const auto window = ShowFreshWindow();
    QVERIFY(Activate(*window));
    for (int tick = 0; tick < ticks; ++tick) {
        window->Garden().Tick();
    }
    PressKey(*window, "Edit1", Qt::Key_F5);
    // A reference, so the checks below read the world as it is after each action, not as it was
    // here.
    const TWorld& world = window->Garden().World();
    const QImage before = ShownField(*window);

    Choose(*window, TTool::Food);
    PressField(*window, QPoint(300, 200));
    QCOMPARE(world.Scenery().Count(), size_t{1});
    const QImage withFood = ShownField(*window);
    // Each picture is checked twice: it must differ from the one before, and it must match the
    // world's frame. The first alone would accept a wrong picture, the second alone a world that
    // had not changed.
    QVERIFY(withFood != before);
    QVERIFY(ShowsPixels(withFood, world.Map().Frame()));

    SetFields(*window, "3000", "0.2", "1");
    QTest::mouseClick(Child<QPushButton>(*window, "D1"), Qt::LeftButton);
    QCOMPARE(world.Colony().Ants.size(), size_t{3000});
    const QImage withMoreAnts = ShownField(*window);
    QVERIFY(withMoreAnts != withFood);
    QVERIFY(ShowsPixels(withMoreAnts, world.Map().Frame()));
    QCOMPARE(Ticks(*window), uint64_t(ticks));
}

// The rows mix ordinary numbers with odd texts such as an empty count, 1e40 and .5. No result is
// written down for them; Return and the button only have to agree.
void TWindowKeysTest::returnInEachEditAppliesLikeTheButton_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("randomness");
    QTest::addColumn<QString>("speed");
    QTest::newRow("Edit1") << "Edit1"
                           << "9999"
                           << "0.5"
                           << "3";
    QTest::newRow("Edit3") << "Edit3"
                           << "120"
                           << "-0.75"
                           << "99";
    QTest::newRow("Edit4") << "Edit4"
                           << ""
                           << "1e40"
                           << ".5";
}

void TWindowKeysTest::returnInEachEditAppliesLikeTheButton() {
    QFETCH(QString, edit);
    QFETCH(QString, count);
    QFETCH(QString, randomness);
    QFETCH(QString, speed);
    const auto byReturn = ShowFreshWindow();
    QVERIFY(Activate(*byReturn));
    SetFields(*byReturn, count, randomness, speed);
    PressKey(*byReturn, edit, Qt::Key_Return);
    const auto byButton = ShowFreshWindow();
    SetFields(*byButton, count, randomness, speed);
    QTest::mouseClick(Child<QPushButton>(*byButton, "D1"), Qt::LeftButton);

    const TWorld& applied = byReturn->Garden().World();
    // A window starts with 2000 ants, so another number proves that Return applied something. This
    // holds for the row with the empty count too.
    QVERIFY(applied.Colony().Ants.size() != 2000);
    // The edit's text is compared as well as the world, so a way of applying that rewrote the
    // count differently would be noticed.
    QCOMPARE(Child<QLineEdit>(*byReturn, "Edit1")->text(),
             Child<QLineEdit>(*byButton, "Edit1")->text());
    QVERIFY(FormatState(applied) == FormatState(byButton->Garden().World()));
}

// Return on a tool or on the button is no apply, nor is leaving a field that was typed into.
void TWindowKeysTest::returnElsewhereAppliesNothing() {
    const auto window = ShowFreshWindow();
    QVERIFY(Activate(*window));
    const std::string state = FormatState(window->Garden().World());
    // The count is left empty here because the 3000 is typed by key below, which makes it a user's
    // edit. The first PressKey in the loop then moves the focus away, and that is the leaving of a
    // typed field that must apply nothing.
    SetFields(*window, "", "0.5", "2");
    auto* count = Child<QLineEdit>(*window, "Edit1");
    count->setFocus();
    QTest::keyClicks(count, "3000");
    for (const char* control : {"tool", "D1"}) {
        PressKey(*window, control, Qt::Key_Return);
        // Qt has separate codes for the main Return key and the Enter key of the number pad, so
        // both are tried.
        PressKey(*window, control, Qt::Key_Enter);
    }
    QVERIFY(FormatState(window->Garden().World()) == state);
}

// A window whose start failed keeps its title and runs no tick, whatever the keys.
void TWindowKeysTest::keysDoNothingWithoutAWorld() {
    // The start must fail with these bytes; the check of StartupError below confirms it before any
    // key is pressed, or the test would say nothing about a window without a world.
    TMainWindow window(std::vector<uint8_t>{0xFF, 0xD8, 0x00, 0x01});
    window.show();
    QVERIFY(Activate(window));
    QVERIFY(!window.StartupError().empty());
    // F5 comes again at the end, to see that the step and pace keys in between left nothing behind
    // that a second press could set going.
    for (const Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F5}) {
        PressKey(window, "D1", key);
        QCOMPARE(window.windowTitle(), QStringLiteral("Wuselgarten"));
        QVERIFY(!Child<QTimer>(window, "AE1")->isActive());
    }
    QVERIFY(!window.Garden().Started());
}

void TWindowKeysTest::helpOpensAndCloses_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("byButton");
    QTest::newRow("from Edit3, closed by Esc") << "Edit3" << false;
    QTest::newRow("from a tool, closed by its button") << "tool" << true;
}

void TWindowKeysTest::helpOpensAndCloses() {
    QFETCH(QString, control);
    QFETCH(bool, byButton);
    const auto window = ShowRunningWindow();
    QVERIFY(Activate(*window));
    PressKey(*window, control, Qt::Key_F1);
    auto* help = Child<QDialog>(*window, "Help");
    QVERIFY(help->isVisible());
    QVERIFY(help->isWindow());
    // Not modal, so the main window goes on working beside it; the title and the ticks checked
    // below show that opening the help is no pause.
    QVERIFY(!help->isModal());
    QCOMPARE(help->windowTitle(), QStringLiteral("Wuselgarten – Hilfe"));
    // The help must be active before it is closed, so that the later wait for the main window sees
    // the focus really come back.
    QVERIFY(QTest::qWaitForWindowActive(help));
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten"));
    QVERIFY(KeepsTicking(*window));

    if (byButton) {
        QTest::mouseClick(Child<QPushButton>(*help, "HelpClose"), Qt::LeftButton);
    } else {
        QTest::keyClick(help, Qt::Key_Escape);
    }
    QVERIFY(!help->isVisible());
    QVERIFY(window->isVisible());
    // The main window has the keys again.
    QTRY_COMPARE(QApplication::activeWindow(), window.get());
    PressKey(*window, control, Qt::Key_F5);
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause"));

    // Opened again, it is the same window.
    PressKey(*window, control, Qt::Key_F1);
    // Uses the pointer from the first opening, so closing may only hide the dialog. If it were
    // deleted on closing, this pointer would dangle; if a new one were made each time, the count
    // below would be 2.
    QVERIFY(help->isVisible());
    QCOMPARE(window->findChildren<QDialog*>().size(), qsizetype{1});
}

// The window's keys are exactly these, and the help names each of them, the tools, the
// settings and the paces.
void TWindowKeysTest::helpListsEveryKeyToolAndSetting() {
    const auto window = ShowRunningWindow();
    QVERIFY(Activate(*window));
    const QList<std::pair<QKeySequence, QString>> keys = {
        {QKeySequence(Qt::Key_F1), "F1"},
        {QKeySequence(Qt::Key_F2), "F2"},
        {QKeySequence(Qt::Key_F3), "F3"},
        {QKeySequence(Qt::Key_F4), "F4"},
        {QKeySequence(Qt::Key_F5), "F5"},
        {QKeySequence(Qt::Key_Space), "Leertaste"},
        {QKeySequence(Qt::Key_F6), "F6"},
        {QKeySequence(Qt::Key_F7), "F7"},
        {QKeySequence(Qt::Key_F8), "F8"},
        {QKeySequence(Qt::Key_Escape), "Esc"},
        {QKeySequence(Qt::CTRL | Qt::Key_S), "Strg+S"},
        {QKeySequence(Qt::CTRL | Qt::Key_O), "Strg+O"},
        {QKeySequence(Qt::CTRL | Qt::Key_R), "Strg+R"},
        {QKeySequence(Qt::CTRL | Qt::Key_P), "Strg+P"},
        {QKeySequence(Qt::Key_F9), "F9"}};
    QList<QKeySequence> shortcuts;
    for (const QAction* action : window->actions()) {
        shortcuts += action->shortcuts();
    }
    // The equal size and the search for each key together prove that the two sets match: the 15
    // keys all differ, so a further shortcut or a missing one fails. A new key in the window
    // therefore needs a line in the table and its name in the help text.
    QCOMPARE(shortcuts.size(), keys.size());
    for (const auto& [key, name] : keys) {
        QVERIFY2(shortcuts.contains(key), qPrintable(name));
    }

    PressKey(*window, "Edit1", Qt::Key_F1);
    const QString text = Child<QLabel>(*window, "HelpText")->text();
    for (const auto& [key, name] : keys) {
        QVERIFY2(text.contains(name), qPrintable(name));
    }
    // Has to match the help's wording letter for letter. The last entry gives the paces in the
    // order in which F7 walks through them, so a change to the ladder also touches this text and
    // the pace test.
    const QStringList names = {"Eingabetaste",
                               "Hindernis setzen",
                               "Futter festlegen",
                               "Eingang bauen",
                               "Gefahr auslösen",
                               "Objekt entfernen",
                               "Ameisenzahl",
                               "Zufall",
                               "Geschwindigkeit",
                               "Anwenden",
                               "480, 240, 120, 60, 30, 15 Takte/s"};
    for (const QString& name : names) {
        QVERIFY2(text.contains(name), qPrintable(name));
    }
}

// The help is a window of its own and could stay on the screen after the main one. close() leaves
// the main window alive in its unique_ptr, so the dialog can still be asked afterwards.
void TWindowKeysTest::closingTheWindowClosesTheHelp() {
    const auto window = ShowRunningWindow();
    QVERIFY(Activate(*window));
    PressKey(*window, "Edit1", Qt::Key_F1);
    auto* help = Child<QDialog>(*window, "Help");
    QVERIFY(help->isVisible());
    window->close();
    QVERIFY(!help->isVisible());
}

// Registers the class while static objects are set up, before main runs the tests. The moc file
// below is included because a class with Q_OBJECT in a source file needs its generated code in the
// same file.
WINDOW_TEST(TWindowKeysTest);

#include "window_keys_test.moc"

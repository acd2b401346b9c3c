/*
 * Drives a main window by keys, mouse and direct calls through saving, loading, recording,
 * replaying and filming, and compares its colony with what the runner makes of the same files. The
 * window is paused first and then stepped with F6, so tick counts are exact and two runs can be
 * compared as text. Answers to dialogs are set up before the call that opens them and looked at
 * after it returns. Files go into a temporary directory that is replaced before each test.
 */
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <string>

#include "app/mouse_tools.h"
#include "app/saved_state.h"
#include "app/scenario.h"
#include "app/state_dump.h"
#include "app/state_file.h"
#include "modal_answers.h"
#include "runner/runner.h"
#include "window/window_session.h"
#include "window_fixture.h"

namespace {

// Covers the world alone; the texts in the panel are compared separately through Fields.
std::string Dump(const TMainWindow& window) {
    return FormatState(window.Garden().World());
}

/// The state at the end of the scenario at Path, run by the runner from the normal start.
std::string RunnerDump(const QString& path) {
    TGarden garden;
    garden.Start();
    // A scenario that begins with a load replaces the colony started above, so recordings made in
    // the middle of a session run here too.
    RunCommands(garden, ParseScenario(ReadScenarioFile(path.toStdString())));
    return FormatState(garden.World());
}

// Gives an empty string for a file that cannot be opened, so a missing file fails the caller's
// comparison. The file is read without text translation, so line ends count as they were written.
QString Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// A failed check in here marks the test as failed but returns from this helper only; the caller
// runs on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Sends the key to the window itself and not to the field with the focus, so F6 pressed after Type
// does not land in an edit.
void Key(TMainWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&window, key, modifiers);
}

// One F6 is one tick of a paused window, so the tick count grows by exactly this number.
void Step(TMainWindow& window, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        Key(window, Qt::Key_F6);
    }
}

/// Types the text into the edit as a user does: everything in it selected, then the keys.
void Type(TMainWindow& window, const char* edit, const QString& text) {
    auto* field = Child<QLineEdit>(window, edit);
    field->setFocus();
    // The first key replaces the selection. Without it "1500" would be typed onto the end of
    // "2000", where the field's limit of four characters leaves no room.
    field->selectAll();
    // keyClicks sends nothing for an empty text and would leave the old one standing, so the
    // selection is deleted by its own key.
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QTest::keyClicks(field, text);
    }
}

size_t SceneryCount(const TMainWindow& window) {
    return window.Garden().World().Scenery().Count();
}

// Reads what the edits show, which may be typed but not yet applied; the applied texts are those
// of Garden().PanelTexts(). The order count, randomness, speed must match that of TPanelTexts.
TPanelTexts Fields(TMainWindow& window) {
    return {Child<QLineEdit>(window, "Edit1")->text().toStdString(),
            Child<QLineEdit>(window, "Edit3")->text().toStdString(),
            Child<QLineEdit>(window, "Edit4")->text().toStdString()};
}

/// A window shown, active and paused, its ticks run by F6 alone.
std::unique_ptr<TMainWindow> PausedWindow() {
    auto window = ShowFreshWindow();
    // The keys need an active window. If it cannot be activated, it is returned unpaused and the
    // test's later checks fail.
    if (Activate(*window)) {
        Key(*window, Qt::Key_F5);
    }
    return window;
}

/// Presses the key and answers the dialogs it opens with the steps; whether all were needed
/// and the window has the keys again.
bool KeyWithAnswers(TMainWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers,
                    TModalAnswers& answers) {
    // The dialogs open and close while this key press is still being handled, so the caller must
    // have built the answers beforehand, and Done() is final afterwards. With answers left over
    // the result is false and the window is not activated.
    Key(window, key, modifiers);
    answers.Stop();
    return answers.Done() && Activate(window);
}

/// A session of presses with three tools, typed settings applied by the button and by Return,
/// and steps between them.
void PlaySession(TMainWindow& window) {
    // The session comes to 2 + 3 + 4 + 2 + 3 = 14 ticks. Its last press and last three ticks are
    // the ending that the recording test looks for, so a change here must be made there as well.
    Step(window, 2);
    Choose(window, TTool::Food);
    PressField(window, {320, 200});
    Step(window, 3);
    Choose(window, TTool::Nest);
    PressField(window, {120, 90});
    PressField(window, {500, 380});
    Type(window, "Edit1", QStringLiteral("1500"));
    Type(window, "Edit3", QStringLiteral("0.35"));
    // Edit4 has not been touched yet, so this applies "1500", "0.35" and "1"; the Return further
    // down applies the same two texts with "3".
    QTest::mouseClick(Child<QPushButton>(window, "D1"), Qt::LeftButton);
    Step(window, 4);
    Choose(window, TTool::Obstacle);
    PressField(window, {250, 300});
    Type(window, "Edit4", QStringLiteral("3"));
    QTest::keyClick(Child<QLineEdit>(window, "Edit4"), Qt::Key_Return);
    Step(window, 2);
    Choose(window, TTool::Scare);
    PressField(window, {320, 210});
    Step(window, 3);
}

} // namespace

class TSessionWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again for each data row, so rows that use
    // the same file name do not meet each other's files. Replacing the pointer deletes the former
    // directory with its contents.
    void init() {
        temporary = std::make_unique<QTemporaryDir>();
        QVERIFY(temporary->isValid());
    }
    void savesAndLoadsTheStateWithTheKeys();
    void refusesABadStateFile_data();
    void refusesABadStateFile();
    void aRecordingReplaysInTheRunner_data();
    void aRecordingReplaysInTheRunner();
    void replaysAScenarioAsTheRunnerDoes();
    void refusesAMalformedScenario();
    void filmsWithF9();
    void aCancelledFilmIsDiscarded();
    void aFilmThatCannotBeWrittenIsAskedForAgain();
    void closingTheWindowAsksForAFilmNotSaved_data();
    void closingTheWindowAsksForAFilmNotSaved();
    void beginsWithTheSessionOfTheCommandLine();
    void aLoadDuringTheRecordingIsRecorded();
    void closingTheWindowEndsTheRecording();
    void aRecordingAndAReplayDoNotRunTogether();
    void fileProblemsAreOneMessage_data();
    void fileProblemsAreOneMessage();

private:
    std::unique_ptr<QTemporaryDir> temporary;
};

void TSessionWindowTest::savesAndLoadsTheStateWithTheKeys() {
    const auto window = PausedWindow();
    Step(*window, 3);
    Type(*window, "Edit1", QStringLiteral("1800"));
    Type(*window, "Edit3", QStringLiteral("0,3"));
    QTest::keyClick(Child<QLineEdit>(*window, "Edit3"), Qt::Key_Return);
    Step(*window, 2);
    // The name is given without an ending; the file is then looked for as colony.wusel, so the
    // window has to add it.
    TModalAnswers save({TModalAnswers::Choose(temporary->filePath(QStringLiteral("colony")))});
    QVERIFY(KeyWithAnswers(*window, Qt::Key_S, Qt::ControlModifier, save));
    const QString path = temporary->filePath(QStringLiteral("colony.wusel"));
    QCOMPARE(Contents(path).toStdString(), FormatSavedState(window->Garden()));
    // The state kept for comparison is that of tick 3 + 2 = 5, the same as in the file.
    const std::string saved = Dump(*window);

    // More ticks and texts typed but not applied give the load something to undo in both the
    // colony and the fields.
    Step(*window, 4);
    Type(*window, "Edit1", QStringLiteral("5"));
    Type(*window, "Edit4", QStringLiteral("9"));
    TModalAnswers load({TModalAnswers::Choose(path)});
    QVERIFY(KeyWithAnswers(*window, Qt::Key_O, Qt::ControlModifier, load));
    QVERIFY(Dump(*window) == saved);
    // The texts come back as they were typed, comma included, and the "9" that was never applied
    // gives way to "1".
    QCOMPARE(Fields(*window), (TPanelTexts{"1800", "0,3", "1"}));
    QVERIFY(ShowsPixels(ShownField(*window), window->Garden().World().Map().Frame()));
    Step(*window, 1);
    // Tick 5 was loaded over tick 9, so one step makes 6, not 10.
    QCOMPARE(Ticks(*window), uint64_t{6});
}

void TSessionWindowTest::refusesABadStateFile_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    // Where the cut falls depends on the length of the state, so no line number is expected, just
    // that one is named.
    QTest::newRow("truncated") << "truncated"
                               << "Zeile ";
    QTest::newRow("edited") << "edited"
                            << "Zeile 3: der Takt ist keine ganze Zahl: 'two'";
    QTest::newRow("missing") << "missing"
                             << "die Datei oder der Ordner fehlt";
}

// A refused file is one message box naming the line, and the colony goes on exactly as it was.
void TSessionWindowTest::refusesABadStateFile() {
    QFETCH(QString, change);
    QFETCH(QString, message);
    const auto window = PausedWindow();
    Step(*window, 2);
    const QString path = temporary->filePath(change + QStringLiteral(".wusel"));
    const QByteArray good = QByteArray::fromStdString(FormatSavedState(window->Garden()));
    // The row "missing" matches neither branch, so no file is written for it.
    if (change == QStringLiteral("truncated")) {
        Write(path, good.left(good.size() / 2));
    } else if (change == QStringLiteral("edited")) {
        QByteArray edited = good;
        // Two steps were made, so the state holds the line "tick 2". The line breaks around it
        // keep the replacement from hitting part of another line.
        edited.replace("\ntick 2\n", "\ntick two\n");
        // replace() does nothing when it finds no match; this tells a changed file format apart
        // from a load that wrongly succeeds.
        QVERIFY(edited != good);
        Write(path, edited);
    }
    const std::string before = Dump(*window);
    const TPanelTexts fields = Fields(*window);
    TModalAnswers answers({TModalAnswers::Acknowledge()});
    // Called directly, without the key, so no file dialog opens and the one answer is for the
    // message box.
    QVERIFY(!window->LoadState(path));
    QVERIFY(answers.Done());
    QVERIFY(Activate(*window));
    QCOMPARE(answers.Messages().size(), qsizetype{1});
    const QString text = answers.Messages().constFirst();
    QVERIFY2(text.startsWith(QStringLiteral("Der Zustand aus „") + path +
                             QStringLiteral("“ wird nicht geladen:\n")),
             qPrintable(text));
    QVERIFY2(text.contains(message), qPrintable(text));
    QVERIFY(Dump(*window) == before);
    QCOMPARE(Fields(*window), fields);
    // The refused load leaves the window able to tick: 2 + 1 = 3.
    Step(*window, 1);
    QCOMPARE(Ticks(*window), uint64_t{3});
}

void TSessionWindowTest::aRecordingReplaysInTheRunner_data() {
    QTest::addColumn<bool>("fromTheStart");
    QTest::newRow("from the start, --record") << true;
    QTest::newRow("in the middle, Ctrl+R") << false;
}

// The key test: a session played with the mouse and the keys while it is recorded, then run by
// the runner from the recording, gives the window's colony bit for bit.
void TSessionWindowTest::aRecordingReplaysInTheRunner() {
    QFETCH(bool, fromTheStart);
    const QString path = temporary->filePath(QStringLiteral("session.txt"));
    std::unique_ptr<TMainWindow> window;
    if (fromTheStart) {
        window = std::make_unique<TMainWindow>();
        TWindowArguments arguments;
        arguments.RecordPath = path.toStdString();
        // The session is set before the window is shown, as WindowOf does, so the recording covers
        // the colony from its first tick.
        window->BeginWith(SessionOfArguments(arguments));
        window->show();
        Child<QTimer>(*window, "AE1")->stop();
        QVERIFY(Activate(*window));
        Key(*window, Qt::Key_F5);
    } else {
        window = PausedWindow();
        // Three ticks and a press take the colony away from the normal start. The recording can
        // then be replayed only from a saved start state, which is expected beside it as
        // session.txt.start.wusel.
        Step(*window, 3);
        PressField(*window, {200, 200});
        TModalAnswers answers(
            {TModalAnswers::Choose(temporary->filePath(QStringLiteral("session")))});
        QVERIFY(KeyWithAnswers(*window, Qt::Key_R, Qt::ControlModifier, answers));
        QVERIFY(QFile::exists(path + QStringLiteral(".start.wusel")));
    }
    QVERIFY(window->Recording());
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause, Aufnahme"));
    PlaySession(*window);
    // The same key ends the recording, this time without a dialog. It must end before the file is
    // read.
    Key(*window, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!window->Recording());
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause"));

    const QString recording = Contents(path);
    // The load stands at the head in the middle case alone; from the start the runner's own normal
    // start is enough.
    QCOMPARE(recording.startsWith(QStringLiteral("load \"")), !fromTheStart);
    QVERIFY2(recording.contains(QStringLiteral("apply \"1500\" \"0.35\" \"1\"\n")),
             qPrintable(recording));
    QVERIFY2(recording.endsWith(QStringLiteral("press 320 210 scare\ntick 3\n")),
             qPrintable(recording));
    QVERIFY(RunnerDump(path) == Dump(*window));
}

// A replay plays at the window's ticks, here step by step; presses and "Anwenden" wait for its
// end, and output commands write nothing.
void TSessionWindowTest::replaysAScenarioAsTheRunnerDoes() {
    const QString path = temporary->filePath(QStringLiteral("replay.txt"));
    const QString dump = temporary->filePath(QStringLiteral("dump.txt"));
    // The scenario has 3 + 4 + 2 = 9 ticks, with the dump between the third and the fourth.
    Write(path, "tick 3\npress 320 200 food\napply \"1500\" \"0.3\" \"2\"\ndump \"" +
                    dump.toUtf8() + "\"\ntick 4\npress 100 100 nest\ntick 2\n");
    const auto window = PausedWindow();
    Step(*window, 5);
    TModalAnswers answers({TModalAnswers::Choose(path)});
    QVERIFY(KeyWithAnswers(*window, Qt::Key_P, Qt::ControlModifier, answers));
    QVERIFY(window->Replaying());
    // The replay begins with a new colony, so the five ticks made before are gone.
    QCOMPARE(Ticks(*window), uint64_t{0});
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause, Wiedergabe"));

    // Counted after the replay has replaced the colony, as the base for the counts below.
    const size_t scenery = SceneryCount(*window);
    Choose(*window, TTool::Obstacle);
    PressField(*window, {400, 300});
    Type(*window, "Edit1", QStringLiteral("10"));
    QTest::keyClick(Child<QLineEdit>(*window, "Edit1"), Qt::Key_Return);
    QCOMPARE(SceneryCount(*window), scenery);
    // Return in the field applied nothing: the garden still has the default texts although Edit1
    // shows "10".
    QCOMPARE(window->Garden().PanelTexts(), TPanelTexts{});

    Step(*window, 3);
    // The commands after "tick 3" run along with the third tick and do not wait for the fourth:
    // the food is there and the typed "10" is overwritten in the field.
    QCOMPARE(SceneryCount(*window), scenery + 1);
    QCOMPARE(Fields(*window), (TPanelTexts{"1500", "0.3", "2"}));
    // 3 + 5 = 8 of the nine ticks, so the replay is still on; the next step ends it.
    Step(*window, 5);
    QVERIFY(window->Replaying());
    Step(*window, 1);
    QVERIFY(!window->Replaying());
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause"));
    // This has to come before RunnerDump, which gives the same dump command to the runner.
    QVERIFY(!QFile::exists(dump));
    QVERIFY(RunnerDump(path) == Dump(*window));

    // The user takes over.
    PressField(*window, {400, 300});
    // Food and nest from the scenario and the user's obstacle make three. The obstacle tool chosen
    // during the replay is still in force.
    QCOMPARE(SceneryCount(*window), scenery + 3);
}

void TSessionWindowTest::refusesAMalformedScenario() {
    const QString path = temporary->filePath(QStringLiteral("bad.txt"));
    // The first line is good and the second is not. The scenario is refused as a whole, so not
    // even the three ticks are run and the colony is not replaced by a new one.
    Write(path, "tick 3\npress 1 2 spade\n");
    const auto window = PausedWindow();
    Step(*window, 2);
    const std::string before = Dump(*window);
    TModalAnswers answers({TModalAnswers::Acknowledge()});
    QVERIFY(!window->StartReplay(path));
    QVERIFY(answers.Done());
    QVERIFY(Activate(*window));
    QCOMPARE(answers.Messages().constFirst(),
             QStringLiteral("Das Szenario „") + path +
                 QStringLiteral("“ wird nicht abgespielt:\nZeile 2: unbekanntes Werkzeug 'spade' "
                                "(obstacle, food, nest, scare oder remove)"));
    QVERIFY(!window->Replaying());
    QVERIFY(Dump(*window) == before);
}

void TSessionWindowTest::filmsWithF9() {
    const auto window = PausedWindow();
    // The first F9 starts the film without a dialog; the second one ends it and asks for a name.
    Key(*window, Qt::Key_F9);
    QVERIFY(window->Filming());
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause, Film"));
    Step(*window, 4);
    TModalAnswers answers({TModalAnswers::Choose(temporary->filePath(QStringLiteral("ants")))});
    QVERIFY(KeyWithAnswers(*window, Qt::Key_F9, Qt::NoModifier, answers));
    QVERIFY(!window->Filming());
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause"));
    QImageReader film(temporary->filePath(QStringLiteral("ants.gif")));
    QCOMPARE(film.format(), QByteArray("gif"));
    // One picture is taken per tick: four steps give four, and the state before the first step is
    // not among them.
    QCOMPARE(film.imageCount(), 4);
    const TDrawing& frame = window->Garden().World().Map().Frame();
    // The film shows the field alone, without the panel.
    QCOMPARE(film.size(), QSize(frame.Width(), frame.Height()));
}

void TSessionWindowTest::aCancelledFilmIsDiscarded() {
    const auto window = PausedWindow();
    Key(*window, Qt::Key_F9);
    Step(*window, 2);
    TModalAnswers answers({TModalAnswers::Cancel()});
    QVERIFY(KeyWithAnswers(*window, Qt::Key_F9, Qt::NoModifier, answers));
    QVERIFY(!window->Filming());
    // Hidden files aside, the directory must be empty, so no partly written film stays behind.
    QCOMPARE(QDir(temporary->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{});
}

void TSessionWindowTest::aFilmThatCannotBeWrittenIsAskedForAgain() {
    const auto window = PausedWindow();
    Key(*window, Qt::Key_F9);
    Step(*window, 2);
    const QString missing = temporary->filePath(QStringLiteral("missing/ants.gif"));
    // The order is that of the dialogs: a name, the message that it failed, then a name again.
    TModalAnswers answers({TModalAnswers::Choose(missing), TModalAnswers::Acknowledge(),
                           TModalAnswers::Choose(temporary->filePath(QStringLiteral("ants.gif")))});
    QVERIFY(KeyWithAnswers(*window, Qt::Key_F9, Qt::NoModifier, answers));
    QCOMPARE(answers.Messages().size(), qsizetype{1});
    QVERIFY2(answers.Messages().constFirst().startsWith(
                 QStringLiteral("Der Film lässt sich nicht als „") + missing +
                 QStringLiteral("“ speichern:\n")),
             qPrintable(answers.Messages().constFirst()));
    // Both pictures outlive the failed attempt and go into the second file.
    QCOMPARE(QImageReader(temporary->filePath(QStringLiteral("ants.gif"))).imageCount(), 2);
    QCOMPARE(QDir(temporary->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("ants.gif")});
}

void TSessionWindowTest::closingTheWindowAsksForAFilmNotSaved_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("frames"); ///< in the saved film; 0 for none
    // Qt Test checks the type of each value against its column, so the button has to be turned
    // from its enum into the int the column was declared with.
    QTest::addRow("save") << int{QMessageBox::Save} << true << 3;
    QTest::addRow("discard") << int{QMessageBox::Discard} << true << 0;
    QTest::addRow("film on") << int{QMessageBox::Cancel} << false << 0;
}

// Esc, which closes the window, asks first whether the film is to be saved; going on films on.
void TSessionWindowTest::closingTheWindowAsksForAFilmNotSaved() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(int, frames);
    const auto window = PausedWindow();
    Key(*window, Qt::Key_F9);
    Step(*window, 3);
    const QString path = temporary->filePath(QStringLiteral("ants.gif"));
    std::vector<TModalAnswers::TStep> steps = {
        TModalAnswers::Click(static_cast<QMessageBox::StandardButton>(answer))};
    // Saving opens a file dialog after the question; the other two answers end with the question
    // itself.
    if (answer == QMessageBox::Save) {
        steps.push_back(TModalAnswers::Choose(path));
    }
    TModalAnswers answers(std::move(steps));
    // KeyWithAnswers does not fit here, since it activates the window at the end and two of the
    // answers close it.
    Key(*window, Qt::Key_Escape);
    answers.Stop();
    QVERIFY(answers.Done());
    QCOMPARE(answers.Messages().constFirst(),
             QStringLiteral("Der Film mit 3 Bildern ist noch nicht gespeichert."));
    QCOMPARE(window->isVisible(), !closed);
    // Filming goes on exactly when the window stays open, that is after Cancel.
    QCOMPARE(window->Filming(), !closed);
    if (frames > 0) {
        QCOMPARE(QImageReader(path).imageCount(), frames);
    } else {
        QVERIFY(!QFile::exists(path));
    }
}

/// A window shown with the session of these arguments, its ticks run by F6 alone.
std::unique_ptr<TMainWindow> WindowOf(const TWindowArguments& arguments) {
    auto window = std::make_unique<TMainWindow>();
    // Comes before show(), which is why the window is built here and not taken from
    // ShowFreshWindow.
    window->BeginWith(SessionOfArguments(arguments));
    window->show();
    // Stopped before the window is activated, so the timer adds no tick before F5 pauses it and
    // the counts in the tests stay exact.
    Child<QTimer>(*window, "AE1")->stop();
    if (Activate(*window)) {
        Key(*window, Qt::Key_F5);
    }
    return window;
}

// --load goes on from the state with its panel texts in the fields, --record with it begins with
// its load, and --replay plays from a new colony.
void TSessionWindowTest::beginsWithTheSessionOfTheCommandLine() {
    TGarden saved;
    saved.Start();
    for (int i = 0; i < 4; ++i) {
        saved.Tick();
    }
    // Settings and press come after the last tick, so the file must carry them itself; no later
    // tick has worked them in.
    saved.ApplySettings({"1700", "0.25", "2"});
    saved.Press(300, 200, TTool::Food);
    const QString state = temporary->filePath(QStringLiteral("saved.wusel"));
    SaveGarden(saved, state.toStdString());

    TWindowArguments arguments;
    arguments.LoadPath = state.toStdString();
    arguments.RecordPath = temporary->filePath(QStringLiteral("session.txt")).toStdString();
    {
        const auto window = WindowOf(arguments);
        QVERIFY(Dump(*window) == FormatState(saved.World()));
        QCOMPARE(Fields(*window), (TPanelTexts{"1700", "0.25", "2"}));
        QVERIFY(window->Recording());
        QVERIFY(ShowsPixels(ShownField(*window), window->Garden().World().Map().Frame()));
        Step(*window, 2);
        // No tool was chosen, so this press uses the window's initial one, which the recording
        // names as obstacle.
        PressField(*window, {100, 100});
        Step(*window, 1);
        window->StopRecording();
        const QString recording = QString::fromStdString(arguments.RecordPath);
        // Steps in a row are gathered into one line: two F6 give "tick 2". The texts taken from
        // the state need no apply line, as the load brings them.
        QCOMPARE(
            Contents(recording),
            QStringLiteral("load \"%1\"\ntick 2\npress 100 100 obstacle\ntick 1\n").arg(state));
        QVERIFY(RunnerDump(recording) == Dump(*window));
    }

    TWindowArguments replay;
    replay.ReplayPath = arguments.RecordPath;
    const auto window = WindowOf(replay);
    QVERIFY(window->Replaying());
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause, Wiedergabe"));
    // The load at the head of the scenario runs before the first step, so the count is already at
    // the saved garden's 4.
    QCOMPARE(Ticks(*window), uint64_t{4});
    // 2 + 1 ticks are left in the recording, and with the third the replay is over.
    Step(*window, 3);
    QVERIFY(!window->Replaying());
    QVERIFY(RunnerDump(QString::fromStdString(replay.ReplayPath)) == Dump(*window));
}

void TSessionWindowTest::aLoadDuringTheRecordingIsRecorded() {
    const auto window = PausedWindow();
    Step(*window, 6);
    const QString state = temporary->filePath(QStringLiteral("six.wusel"));
    QVERIFY(window->SaveState(state));
    // The recording thus starts at tick 8, not at the saved 6, and the load during it really goes
    // back: 8 + 3 = 11, then 6.
    Step(*window, 2);
    const QString path = temporary->filePath(QStringLiteral("session.txt"));
    QVERIFY(window->StartRecording(path));
    Step(*window, 3);
    TModalAnswers answers({TModalAnswers::Choose(state)});
    QVERIFY(KeyWithAnswers(*window, Qt::Key_O, Qt::ControlModifier, answers));
    QCOMPARE(Ticks(*window), uint64_t{6});
    PressField(*window, {300, 300});
    Step(*window, 2);
    window->StopRecording();
    // Just the end is compared, because a recording begun in the middle has the load of its own
    // start state in front.
    QVERIFY2(
        Contents(path).endsWith(
            QStringLiteral("tick 3\nload \"%1\"\npress 300 300 obstacle\ntick 2\n").arg(state)),
        qPrintable(Contents(path)));
    QVERIFY(RunnerDump(path) == Dump(*window));
}

void TSessionWindowTest::closingTheWindowEndsTheRecording() {
    const QString path = temporary->filePath(QStringLiteral("session.txt"));
    TWindowArguments arguments;
    arguments.RecordPath = path.toStdString();
    const auto window = WindowOf(arguments);
    Step(*window, 2);
    PressField(*window, {10, 10});
    Step(*window, 5);
    // Taken before closing, as the colony that the recording has to lead to.
    const std::string last = Dump(*window);
    window->close();
    QVERIFY(!window->Recording());
    // The five ticks after the last press must be in the file too, though no further command
    // follows them.
    QVERIFY2(Contents(path).endsWith(QStringLiteral("press 10 10 obstacle\ntick 5\n")),
             qPrintable(Contents(path)));
    QVERIFY(RunnerDump(path) == last);
}

// Each refuses to start during the other with a message; a load ends a replay, and the user
// takes over.
void TSessionWindowTest::aRecordingAndAReplayDoNotRunTogether() {
    const QString scenario = temporary->filePath(QStringLiteral("replay.txt"));
    // None of the fifty ticks is stepped, so the replay cannot end by itself before the load ends
    // it.
    Write(scenario, "tick 50\n");
    const QString state = temporary->filePath(QStringLiteral("state.wusel"));
    const auto window = PausedWindow();
    QVERIFY(window->SaveState(state));
    QVERIFY(window->StartRecording(temporary->filePath(QStringLiteral("session.txt"))));
    {
        TModalAnswers answers({TModalAnswers::Acknowledge()});
        QVERIFY(!window->StartReplay(scenario));
        QVERIFY(answers.Done());
        QCOMPARE(answers.Messages(),
                 QStringList{QStringLiteral("Während einer Aufnahme wird nichts abgespielt.")});
    }
    QVERIFY(window->Recording());
    QVERIFY(!window->Replaying());
    window->StopRecording();
    QVERIFY(window->StartReplay(scenario));
    {
        TModalAnswers answers({TModalAnswers::Acknowledge()});
        QVERIFY(!window->StartRecording(temporary->filePath(QStringLiteral("other.txt"))));
        QVERIFY(answers.Done());
        QCOMPARE(answers.Messages(),
                 QStringList{QStringLiteral("Während einer Wiedergabe wird nicht aufgenommen.")});
    }
    QVERIFY(window->Replaying());
    // The refusal comes before the file is opened: not even an empty one is made.
    QVERIFY(!QFile::exists(temporary->filePath(QStringLiteral("other.txt"))));
    QVERIFY(window->LoadState(state));
    QVERIFY(!window->Replaying());
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten – Pause"));
}

void TSessionWindowTest::fileProblemsAreOneMessage_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    // Two kinds of file and three bad targets make six rows. The message is given by its beginning
    // alone, since the path and the reason follow it.
    for (const char* what : {"state", "recording"}) {
        const QString start = QString::fromLatin1(what) == QStringLiteral("state")
                                  ? QStringLiteral("Der Zustand lässt sich nicht als „")
                                  : QStringLiteral("Die Aufnahme „");
        QTest::addRow("%s in a missing directory", what) << what << "missing/x" << start;
        // An empty name makes filePath give the temporary directory itself, which cannot be opened
        // as a file to write.
        QTest::addRow("%s onto a directory", what) << what << "" << start;
        // On Linux this device can be opened, but writing to it fails for want of space, so the
        // error shows up later than in the other rows.
        QTest::addRow("%s on a full disk", what) << what << "/dev/full" << start;
    }
}

// A file that cannot be written is one message box; nothing is left behind and the colony goes
// on.
void TSessionWindowTest::fileProblemsAreOneMessage() {
    QFETCH(QString, what);
    QFETCH(QString, path);
    QFETCH(QString, message);
    const QString target = path.startsWith(QLatin1Char('/')) ? path : temporary->filePath(path);
    const auto window = PausedWindow();
    // One tick takes the colony off the normal start, so a recording needs a start state beside
    // it; that file may not stay behind either.
    Step(*window, 1);
    TModalAnswers answers({TModalAnswers::Acknowledge()});
    if (what == QStringLiteral("state")) {
        QVERIFY(!window->SaveState(target));
    } else {
        QVERIFY(!window->StartRecording(target));
        QVERIFY(!window->Recording());
    }
    QVERIFY(answers.Done());
    QVERIFY(Activate(*window));
    QCOMPARE(answers.Messages().size(), qsizetype{1});
    QVERIFY2(answers.Messages().constFirst().startsWith(message),
             qPrintable(answers.Messages().constFirst()));
    QCOMPARE(QDir(temporary->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{});
    // 1 + 1 = 2: the failed write neither stopped nor reset the colony.
    Step(*window, 1);
    QCOMPARE(Ticks(*window), uint64_t{2});
}

WINDOW_TEST(TSessionWindowTest);

#include "session_window_test.moc"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "app/saved_state.h"
#include "app/state_dump.h"
#include "app/state_file.h"
#include "modal_answers.h"
#include "support/file_size_limit.h"
#include "window/film_folder.h"
#include "window/screenshot.h"
#include "window/window_session.h"
#include "window_fixture.h"

// The window never puts one of its outputs over a file it reads or needs, and leaves no work file
// behind.

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

/// A process number that no process has any more: a child's that has ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace

class TFileGuardTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        temporary = std::make_unique<QTemporaryDir>();
        QVERIFY(temporary->isValid());
        TGarden garden;
        garden.Start();
        garden.Tick();
        state = temporary->filePath(QStringLiteral("colony.wusel"));
        SaveGarden(garden, state.toStdString());
        saved = Contents(state);
    }
    void anOutputOfTheCommandLineIsNeverOneOfItsInputs_data();
    void anOutputOfTheCommandLineIsNeverOneOfItsInputs();
    void aRecordingThatCannotBeginLeavesNoFile();
    void aRecordingNeverReplacesAFileTheSessionRead();
    void aStateIsNotSavedOverAFileTheRecordingNeeds();
    void aReplayLeavesOutAnUnfinishedLastLine();
    void aReplayThatBreaksOffNamesItsLineInGerman();
    void noTickRunsPastTheLargestTickAStateHolds();
    void aScreenshotThatCannotBeWrittenLeavesTheOldFile();
    void staleFilmFoldersAreRemovedAndLiveOnesKept();

private:
    std::unique_ptr<QTemporaryDir> temporary;
    QString state;
    QByteArray saved;
};

void TFileGuardTest::anOutputOfTheCommandLineIsNeverOneOfItsInputs_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("screenshot");
    QTest::addColumn<QString>("message");
    QTest::newRow("record, same name") << "colony.wusel" << false << "--record";
    QTest::newRow("record, another spelling") << "./sub/../colony.wusel" << false << "--record";
    QTest::newRow("record through a link") << "link.wusel" << false << "--record";
    QTest::newRow("screenshot") << "colony.wusel" << true << "--screenshot";
}

// Today's --load colony.wusel --record colony.wusel would leave a recording of 42 bytes where the
// state was.
void TFileGuardTest::anOutputOfTheCommandLineIsNeverOneOfItsInputs() {
    QFETCH(QString, output);
    QFETCH(bool, screenshot);
    QFETCH(QString, message);
    QVERIFY(QDir(temporary->path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(state, temporary->filePath(QStringLiteral("link.wusel"))));
    TWindowArguments arguments;
    arguments.LoadPath = state.toStdString();
    (screenshot ? arguments.ScreenshotPath : arguments.RecordPath) =
        temporary->filePath(output).toStdString();
    try {
        SessionOfArguments(arguments);
        QFAIL("accepted");
    } catch (const TSessionStartError& error) {
        const QString text = QString::fromStdString(error.what());
        QVERIFY2(text.startsWith(message + QStringLiteral(" „")), error.what());
        QVERIFY2(text.contains(QStringLiteral(" ist dieselbe Datei wie --load „")), error.what());
    }
    QCOMPARE(Contents(state), saved);
}

// A start that fails for another reason (a --load name with a line break, which no line of the
// recording can hold) leaves an older recording of the name as it was.
void TFileGuardTest::aRecordingThatCannotBeginLeavesNoFile() {
    const QString odd = temporary->filePath(QStringLiteral("two\nlines.wusel"));
    QVERIFY(QFile::copy(state, odd));
    const QString recording = temporary->filePath(QStringLiteral("session.txt"));
    Write(recording, "tick 5\n");
    TWindowArguments arguments;
    arguments.LoadPath = odd.toStdString();
    arguments.RecordPath = recording.toStdString();
    QVERIFY_THROWS_EXCEPTION(TSessionStartError, SessionOfArguments(arguments));
    QCOMPARE(Contents(recording), QByteArray("tick 5\n"));
}

void TFileGuardTest::aRecordingNeverReplacesAFileTheSessionRead() {
    const auto window = ShowFreshWindow();
    QVERIFY(window->LoadState(state));
    TModalAnswers answers({TModalAnswers::Acknowledge()});
    QVERIFY(!window->StartRecording(temporary->filePath(QStringLiteral("./colony.wusel"))));
    QVERIFY(answers.Done());
    QVERIFY(!window->Recording());
    QVERIFY2(answers.Messages().constFirst().contains(QStringLiteral("die diese Sitzung gelesen")),
             qPrintable(answers.Messages().constFirst()));
    QCOMPARE(Contents(state), saved);
    QCOMPARE(QDir(temporary->path()).entryList(QDir::Files), QStringList{"colony.wusel"});
}

// Saving over the recording itself, or over a state it loads, would break its replay.
void TFileGuardTest::aStateIsNotSavedOverAFileTheRecordingNeeds() {
    const auto window = ShowFreshWindow();
    const QString recording = temporary->filePath(QStringLiteral("session.txt"));
    QVERIFY(window->StartRecording(recording));
    QVERIFY(window->LoadState(state));
    const QByteArray recorded = Contents(recording);
    for (const QString& name :
         {QStringLiteral("session.txt"), QStringLiteral("session.txt.start.wusel"),
          QStringLiteral("colony.wusel")}) {
        const QString path = temporary->filePath(name);
        const QByteArray before = Contents(path);
        TModalAnswers answers({TModalAnswers::Acknowledge()});
        QVERIFY(!window->SaveState(path));
        QVERIFY(answers.Done());
        QVERIFY2(answers.Messages().constFirst().endsWith(
                     QStringLiteral("Die laufende Aufnahme braucht diese Datei so, wie sie ist.")),
                 qPrintable(answers.Messages().constFirst()));
        QCOMPARE(Contents(path), before);
    }
    QVERIFY(window->Recording());
    QVERIFY(window->SaveState(temporary->filePath(QStringLiteral("other.wusel"))));
    QCOMPARE(Contents(recording), recorded);
}

// A recording cut off inside a word (a full disk) plays up to its last whole line.
void TFileGuardTest::aReplayLeavesOutAnUnfinishedLastLine() {
    const QString path = temporary->filePath(QStringLiteral("cut.txt"));
    Write(path, "tick 2\npress 300 200 food\ntick 1\npress 100 100 ob");
    const auto window = ShowFreshWindow();
    TModalAnswers answers({TModalAnswers::Acknowledge()});
    QVERIFY(window->StartReplay(path));
    QVERIFY(answers.Done());
    QCOMPARE(answers.Messages().constFirst(),
             QStringLiteral("Die letzte Zeile von „") + path +
                 QStringLiteral("“ hat kein Zeilenende und wird ausgelassen, die Aufnahme ist wohl "
                                "dort abgebrochen:\nZeile 4: unbekanntes Werkzeug 'ob' (obstacle, "
                                "food, nest, scare oder remove)"));
    QVERIFY(window->Replaying());
    QVERIFY(Activate(*window));
    QTest::keyClick(window.get(), Qt::Key_F5);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(window.get(), Qt::Key_F6);
    }
    QVERIFY(!window->Replaying());
    QCOMPARE(window->Garden().World().Scenery().Count(), size_t{1});
}

void TFileGuardTest::aReplayThatBreaksOffNamesItsLineInGerman() {
    const QString path = temporary->filePath(QStringLiteral("replay.txt"));
    const QString missing = temporary->filePath(QStringLiteral("missing.wusel"));
    Write(path, QStringLiteral("tick 1\nload \"%1\"\ntick 5\n").arg(missing).toUtf8());
    const auto window = ShowFreshWindow();
    QVERIFY(window->StartReplay(path));
    QVERIFY(Activate(*window));
    QTest::keyClick(window.get(), Qt::Key_F5);
    TModalAnswers answers({TModalAnswers::Acknowledge()});
    QTest::keyClick(window.get(), Qt::Key_F6);
    answers.Stop();
    QVERIFY(answers.Done());
    QCOMPARE(answers.Messages().constFirst(),
             QStringLiteral("Die Wiedergabe ist in Zeile 2 des Szenarios abgebrochen: Der Zustand "
                            "aus „") +
                 missing +
                 QStringLiteral("“ wird nicht geladen:\ndie Datei oder der Ordner fehlt"));
    QVERIFY(!window->Replaying());
}

void TFileGuardTest::noTickRunsPastTheLargestTickAStateHolds() {
    std::string text = saved.toStdString();
    text.replace(text.find("\ntick 1\n"), 8, "\ntick 9223372036854775806\n");
    const QString late = temporary->filePath(QStringLiteral("late.wusel"));
    Write(late, QByteArray::fromStdString(text));
    const auto window = ShowFreshWindow();
    QVERIFY(window->LoadState(late));
    QVERIFY(Activate(*window));
    QTest::keyClick(window.get(), Qt::Key_F5);
    QTest::keyClick(window.get(), Qt::Key_F6);
    QCOMPARE(Ticks(*window), MaxSavedTick);
    TModalAnswers answers({TModalAnswers::Acknowledge()});
    QTest::keyClick(window.get(), Qt::Key_F6);
    answers.Stop();
    QVERIFY(answers.Done());
    QVERIFY(answers.Messages().constFirst().startsWith(
        QStringLiteral("Die Kolonie steht bei Takt 9223372036854775807")));
    QCOMPARE(Ticks(*window), MaxSavedTick);
    QVERIFY(window->SaveState(temporary->filePath(QStringLiteral("last.wusel"))));
    QCOMPARE(LoadGarden(temporary->filePath(QStringLiteral("last.wusel")).toStdString())
                 .World()
                 .TickCount(),
             MaxSavedTick);
}

void TFileGuardTest::aScreenshotThatCannotBeWrittenLeavesTheOldFile() {
    const QString path = temporary->filePath(QStringLiteral("fenster.png"));
    const QByteArray old(4000, 'o');
    Write(path, old);
    const auto window = ShowFreshWindow();
    const TWindowShot shot(*window, path.toStdString(), 1);
    {
        const TFileSizeLimit limit(1000);
        Child<QTimer>(*window, "AE1")->start();
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
    }
    QVERIFY(!shot.Error().empty());
    QCOMPARE(Contents(path), old);
    QCOMPARE(QDir(temporary->path()).entryList(QDir::Files),
             (QStringList{"colony.wusel", "fenster.png"}));
}

void TFileGuardTest::staleFilmFoldersAreRemovedAndLiveOnesKept() {
    const QString parent = temporary->path();
    const QString stale = QStringLiteral("wuselgarten-film-%1-abcdef").arg(EndedProcess());
    const QString live = QStringLiteral("wuselgarten-film-%1-ghijkl").arg(getpid());
    const QString other = QStringLiteral("wuselgarten-film-notes");
    for (const QString& name : {stale, live, other}) {
        QVERIFY(QDir(parent).mkdir(name));
        Write(parent + QLatin1Char('/') + name + QStringLiteral("/film.gif"), "GIF89a");
    }
    RemoveStaleFilmFolders(parent);
    QCOMPARE(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot), (QStringList{live, other}));
    {
        const TFilmFolder folder(parent);
        QVERIFY(QFileInfo(QString::fromStdString(folder.FilePath("x")))
                    .dir()
                    .dirName()
                    .startsWith(QStringLiteral("wuselgarten-film-%1-").arg(getpid())));
    }
}

WINDOW_TEST(TFileGuardTest);

#include "file_guard_test.moc"

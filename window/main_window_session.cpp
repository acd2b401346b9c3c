// The main window's sessions: saved states, recordings, replays and films, each first asked for
// by a key and its dialog.

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/scenario.h"
#include "app/state_file.h"
#include "platform/film_palette.h"
#include "window/file_dialogs.h"
#include "window/file_messages.h"
#include "window/german_messages.h"
#include "window/main_window.h"
#include "window/typing_limit.h"

namespace {

TFileKind StateFiles() {
    return {QStringLiteral("Wuselgarten-Zustand (*.wusel)"), QStringLiteral("wusel")};
}

TFileKind ScenarioFiles() {
    return {QStringLiteral("Wuselgarten-Szenario (*.txt)"), QStringLiteral("txt")};
}

TFileKind FilmFiles() {
    return {QStringLiteral("GIF-Film (*.gif)"), QStringLiteral("gif")};
}

/// Why the record key and a recording's start refuse while a scenario plays.
QString NoRecordingDuringReplay() {
    return QStringLiteral("Während einer Wiedergabe wird nicht aufgenommen.");
}

/// The state saved when a recording starts in the middle of a session, beside the recording.
QString StartStateOf(const QString& recording) {
    return recording + QStringLiteral(".start.wusel");
}

} // namespace

void TMainWindow::BeginWith(TWindowSession session) {
    session_ = std::move(session);
    ShowStateInTitle();
}

TWorldStart TMainWindow::WorldStart() const {
    TWorldStart start;
    if (background_) {
        start.Background = std::span<const uint8_t>(*background_);
    }
    return start;
}

void TMainWindow::ShowProblem(const QString& text) {
    QMessageBox::warning(this, QStringLiteral("Wuselgarten"), text);
    activateWindow();
}

void TMainWindow::ShowPanelTexts() {
    const TPanelTexts& texts = garden_.PanelTexts();
    ShowWhole(*antCountEdit_, QString::fromStdString(texts.AntCount));
    ShowWhole(*randomnessEdit_, QString::fromStdString(texts.Randomness));
    ShowWhole(*speedEdit_, QString::fromStdString(texts.Speed));
}

bool TMainWindow::SaveState(const QString& path) {
    const std::string file = path.toStdString();
    if (Recording() && session_.Recorder->Uses(file)) {
        ShowProblem(QStringLiteral("Der Zustand lässt sich nicht als %1 speichern:\nDie laufende "
                                   "Aufnahme braucht diese Datei so, wie sie ist.")
                        .arg(Named(path)));
        return false;
    }
    try {
        SaveGarden(garden_, file);
    } catch (const std::exception& error) {
        ShowProblem(QStringLiteral("Der Zustand lässt sich nicht als %1 speichern:\n%2")
                        .arg(Named(path), ProblemDetail(error.what(), file)));
        return false;
    }
    return true;
}

bool TMainWindow::LoadState(const QString& path) {
    if (!garden_.Started()) {
        return false;
    }
    const std::string file = path.toStdString();
    const uint64_t tick = garden_.World().TickCount();
    try {
        garden_ = LoadGarden(file, WorldStart());
    } catch (const std::exception& error) {
        ShowProblem(QStringLiteral("Der Zustand aus %1 wird nicht geladen:\n%2")
                        .arg(Named(path), ProblemDetail(error.what(), file)));
        return false;
    }
    session_.Replay.reset();
    session_.Inputs.push_back(file);
    StartAfresh();
    Record([&](TSessionRecorder& recorder) {
        recorder.Load(tick, AbsolutePath(file), garden_.World().TickCount());
    });
    garden_.ComposeFrame();
    fieldView_->update();
    ShowPanelTexts();
    ShowStateInTitle();
    return true;
}

bool TMainWindow::StartRecording(const QString& path) {
    if (!garden_.Started() || Recording()) {
        return false;
    }
    if (Replaying()) {
        ShowProblem(NoRecordingDuringReplay());
        return false;
    }
    if (IsInputOf(session_, path.toStdString())) {
        ShowProblem(QStringLiteral("Die Aufnahme %1 würde eine Datei überschreiben, die diese "
                                   "Sitzung gelesen hat; bitte einen anderen Namen wählen.")
                        .arg(Named(path)));
        return false;
    }
    const QString startState = StartStateOf(path);
    try {
        SaveGarden(garden_, startState.toStdString());
    } catch (const std::exception& error) {
        ShowProblem(QStringLiteral("Die Aufnahme %1 beginnt mit dem Zustand von jetzt, und der "
                                   "lässt sich nicht als %2 speichern:\n%3")
                        .arg(Named(path), Named(startState),
                             ProblemDetail(error.what(), startState.toStdString())));
        return false;
    }
    const std::string file = path.toStdString();
    try {
        session_.Recorder = std::make_unique<TSessionRecorder>(
            file, garden_.World().TickCount(), AbsolutePath(startState.toStdString()));
    } catch (const std::exception& error) {
        QFile::remove(startState);
        ShowProblem(QStringLiteral("Die Aufnahme %1 lässt sich nicht schreiben:\n%2")
                        .arg(Named(path), ProblemDetail(error.what(), file)));
        return false;
    }
    ShowStateInTitle();
    return true;
}

void TMainWindow::StopRecording() {
    if (Recording() && garden_.Started()) {
        Record([&](TSessionRecorder& recorder) { recorder.Finish(garden_.World().TickCount()); });
    }
    session_.Recorder.reset();
    ShowStateInTitle();
}

void TMainWindow::Record(const std::function<void(TSessionRecorder&)>& action) {
    if (!Recording()) {
        return;
    }
    try {
        action(*session_.Recorder);
    } catch (const std::exception& error) {
        const std::string path = session_.Recorder->Path();
        session_.Recorder.reset();
        ShowStateInTitle();
        ShowProblem(
            QStringLiteral("Die Aufnahme %1 ist beendet, sie lässt sich nicht "
                           "weiterschreiben:\n%2")
                .arg(Named(QString::fromStdString(path)), ProblemDetail(error.what(), path)));
    }
}

bool TMainWindow::StartReplay(const QString& path) {
    if (!garden_.Started()) {
        return false;
    }
    if (Recording()) {
        ShowProblem(QStringLiteral("Während einer Aufnahme wird nichts abgespielt."));
        return false;
    }
    const std::string file = path.toStdString();
    TRecordedScenario scenario;
    try {
        scenario = ParseRecordedScenario(ReadScenarioFile(file, true));
    } catch (const std::exception& error) {
        ShowProblem(QStringLiteral("Das Szenario %1 wird nicht abgespielt:\n%2")
                        .arg(Named(path), ProblemDetail(error.what(), file)));
        return false;
    }
    // A new colony, as the runner starts one, so that the replay goes as the runner's run.
    try {
        garden_.Start(WorldStart());
    } catch (const std::exception& error) {
        ShowProblem(QStringLiteral("Die Kolonie lässt sich nicht neu beginnen:\n%1")
                        .arg(InGerman(error.what())));
        return false;
    }
    ShowPanelTexts();
    StartAfresh();
    session_.Replay = std::make_unique<TSessionReplay>(std::move(scenario.Commands));
    session_.Inputs.push_back(file);
    RunReplay();
    garden_.ComposeFrame();
    fieldView_->update();
    ShowStateInTitle();
    if (scenario.Unfinished) {
        ShowProblem(UnfinishedLine(path, *scenario.Unfinished));
    }
    return true;
}

void TMainWindow::StartAfresh() {
    if (stats_ != nullptr) {
        stats_->Restart();
    }
    for (TAntWindow* antWindow : antWindows_) {
        antWindow->LoseColony();
    }
    if (conversations_ != nullptr) {
        conversations_->Clear();
    }
    ShowView();
}

void TMainWindow::RunReplay() {
    if (!Replaying()) {
        return;
    }
    const TPanelTexts before = garden_.PanelTexts();
    const uint64_t tick = garden_.World().TickCount();
    try {
        if (session_.Replay->RunDue(garden_, WorldStart())) {
            garden_.ComposeFrame();
            fieldView_->update();
        }
        // Only a load moves the tick without a tick: the statistics follow the loaded colony.
        if (garden_.World().TickCount() != tick) {
            StartAfresh();
        }
    } catch (const TReplayLoadError& error) {
        session_.Replay.reset();
        ShowStateInTitle();
        ShowProblem(QStringLiteral("Die Wiedergabe ist in Zeile %1 des Szenarios abgebrochen: Der "
                                   "Zustand aus %2 wird nicht geladen:\n%3")
                        .arg(QString::number(error.Line), Named(QString::fromStdString(error.Path)),
                             ProblemDetail(error.Message, error.Path)));
        return;
    } catch (const std::exception& error) {
        session_.Replay.reset();
        ShowStateInTitle();
        ShowProblem(
            QStringLiteral("Die Wiedergabe ist abgebrochen:\n%1").arg(InGerman(error.what())));
        return;
    }
    if (garden_.PanelTexts() != before) {
        ShowPanelTexts();
    }
    if (session_.Replay->Finished()) {
        session_.Replay.reset();
        ShowStateInTitle();
    }
}

void TMainWindow::StartFilm() {
    if (!garden_.Started() || Filming()) {
        return;
    }
    std::unique_ptr<TFilmFolder> directory;
    const TDrawing& frame = garden_.World().Map().Frame();
    try {
        directory = std::make_unique<TFilmFolder>();
        session_.Film = std::make_unique<TSessionFilm>(
            directory->FilePath(QStringLiteral("film.gif")).toStdString(), frame.Width(),
            frame.Height(), MakeFilmPalette());
    } catch (const std::exception& error) {
        ShowProblem(
            QStringLiteral("Der Film lässt sich nicht beginnen:\n%1").arg(InGerman(error.what())));
        return;
    }
    session_.FilmDirectory = std::move(directory);
    ShowStateInTitle();
}

// A full film stops by itself and asks for its name as F9 does.
void TMainWindow::AfterTick() {
    if (Replaying()) {
        session_.Replay->CountTick();
        RunReplay();
    }
    if (!Filming()) {
        return;
    }
    try {
        session_.Film->Add(garden_.World().Map().Frame().Bitmap());
    } catch (const std::exception& error) {
        session_.Film.reset();
        ShowStateInTitle();
        ShowProblem(QStringLiteral("Der Film ist abgebrochen:\n%1").arg(InGerman(error.what())));
        return;
    }
    if (session_.Film->Full()) {
        QTimer::singleShot(0, this, [this] {
            if (Filming() && session_.Film->Full()) {
                SaveFilm();
            }
        });
    }
}

void TMainWindow::SaveFilm() {
    const std::unique_ptr<TFilmFolder> directory = std::move(session_.FilmDirectory);
    const std::unique_ptr<TSessionFilm> film = std::move(session_.Film);
    ShowStateInTitle();
    if (film->FrameCount() == 0) {
        ShowProblem(QStringLiteral("Der Film hat kein Bild, denn seit F9 ist kein Takt gelaufen; "
                                   "er wird verworfen."));
        return;
    }
    for (;;) {
        const QString path = AskPathToWrite(this, QStringLiteral("Film speichern"), FilmFiles());
        if (path.isEmpty()) {
            return;
        }
        const std::string file = path.toStdString();
        try {
            film->SaveAs(file);
            return;
        } catch (const std::exception& error) {
            ShowProblem(QStringLiteral("Der Film lässt sich nicht als %1 speichern:\n%2")
                            .arg(Named(path), ProblemDetail(error.what(), file)));
        }
    }
}

bool TMainWindow::KeepOrDropFilm() {
    if (!Filming() || session_.Film->FrameCount() == 0) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Wuselgarten"),
                    QStringLiteral("Der Film mit %1 Bildern ist noch nicht gespeichert.")
                        .arg(session_.Film->FrameCount()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("Speichern …"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Verwerfen"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Weiterfilmen"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Cancel) {
        return false;
    }
    if (answer == QMessageBox::Save) {
        SaveFilm();
    }
    return true;
}

void TMainWindow::OnSaveKey() {
    if (garden_.Started()) {
        const QString path =
            AskPathToWrite(this, QStringLiteral("Zustand speichern"), StateFiles());
        if (!path.isEmpty()) {
            SaveState(path);
        }
    }
}

void TMainWindow::OnLoadKey() {
    if (garden_.Started()) {
        const QString path = AskPathToRead(this, QStringLiteral("Zustand laden"), StateFiles());
        if (!path.isEmpty()) {
            LoadState(path);
        }
    }
}

void TMainWindow::OnRecordKey() {
    if (Recording()) {
        StopRecording();
        return;
    }
    if (Replaying()) {
        ShowProblem(NoRecordingDuringReplay());
        return;
    }
    if (garden_.Started()) {
        const QString path =
            AskPathToWrite(this, QStringLiteral("Aufnahme beginnen"), ScenarioFiles());
        if (!path.isEmpty()) {
            StartRecording(path);
        }
    }
}

void TMainWindow::OnReplayKey() {
    if (Recording()) {
        ShowProblem(QStringLiteral("Während einer Aufnahme wird nichts abgespielt; Strg+R "
                                   "beendet sie."));
        return;
    }
    if (garden_.Started()) {
        const QString path =
            AskPathToRead(this, QStringLiteral("Szenario abspielen"), ScenarioFiles());
        if (!path.isEmpty()) {
            StartReplay(path);
        }
    }
}

void TMainWindow::OnFilmKey() {
    if (Filming()) {
        SaveFilm();
    } else {
        StartFilm();
    }
}

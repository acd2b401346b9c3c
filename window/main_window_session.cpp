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
#include "window/film_folder.h"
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
    // The ending is added to the whole name, not put in place of the old one: "a.txt" gives
    // "a.txt.start.wusel". Recordings of different names therefore get different start states.
    return recording + QStringLiteral(".start.wusel");
}

} // namespace

void TMainWindow::BeginWith(TWindowSession session) {
    // The garden waits here until OnFirstShow() takes it out and starts the session with it, so a
    // call after the first showing would leave it unused. The recorder, replay and inputs go to
    // the session at once.
    startGarden_ = std::move(session.StartGarden);
    session_.BeginWith(std::move(session.Recorder), std::move(session.Replay),
                       std::move(session.Inputs));
    ShowStateInTitle();
}

void TMainWindow::ShowProblem(const QString& text) {
    // The call returns only when the box is closed, but events are still handled meanwhile, so
    // timers can fire and state may have changed once it returns.
    QMessageBox::warning(this, QStringLiteral("Wuselgarten"), text);
    activateWindow();
}

// OnFirstShow() calls this for a restored garden, since the fields otherwise still hold the
// defaults that BuildSettingsBox() typed in.
void TMainWindow::ShowPanelTexts() {
    const TPanelTexts& texts = Garden().PanelTexts();
    ShowWhole(*antCountEdit_, QString::fromStdString(texts.AntCount));
    ShowWhole(*randomnessEdit_, QString::fromStdString(texts.Randomness));
    ShowWhole(*speedEdit_, QString::fromStdString(texts.Speed));
}

// A full film stops by itself and asks for its name as F9 does.
void TMainWindow::Show(const TSessionNews& news) {
    // This comes first: the statistics, ant windows and exchange observer must belong to the new
    // colony before its frame is composed and drawn below.
    if (news.NewColony) {
        StartAfresh();
    }
    if (news.Acted || news.NewColony) {
        Garden().ComposeFrame();
        fieldView_->update();
    }
    if (news.PanelTexts) {
        ShowPanelTexts();
    }
    if (news.Ended) {
        // The title is renewed before the failure boxes, which block, so that it does not name an
        // ended part while the user reads why it ended.
        ShowStateInTitle();
    }
    for (const TSessionFailure& failure : news.Failures) {
        ShowFailure(failure);
    }
    if (news.FilmFull) {
        // The question waits until control is back in the event loop, so the tick that filled the
        // film can finish before a dialog opens. By then F9 or closing may have ended the film,
        // hence the second look at FilmFull(). With this window as context, the call is dropped if
        // the window is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (session_.FilmFull()) {
                SaveFilm();
            }
        });
    }
}

void TMainWindow::ShowFailure(const TSessionFailure& failure) {
    const QString path = QString::fromStdString(failure.Path);
    switch (failure.Part) {
    // A failure of either the recording or its start state ends the recording, so the two share
    // one message.
    case TSessionPart::Recording:
    case TSessionPart::StartState:
        ShowProblem(QStringLiteral("Die Aufnahme %1 ist beendet, sie lässt sich nicht "
                                   "weiterschreiben:\n%2")
                        .arg(Named(path), ProblemDetail(failure.Reason, failure.Path)));
        break;
    case TSessionPart::Replay:
        // Without a path the replay itself broke off and the reason is the whole story; with one,
        // a state that the scenario loads at the given line was refused.
        if (failure.Path.empty()) {
            ShowProblem(QStringLiteral("Die Wiedergabe ist abgebrochen:\n%1")
                            .arg(InGerman(failure.Reason)));
        } else {
            // One arg() call with several strings fills the places in a single pass, so a path
            // that itself contains "%3" is not filled in again. The line number is made a string
            // first to fit that form.
            ShowProblem(QStringLiteral("Die Wiedergabe ist in Zeile %1 des Szenarios abgebrochen: "
                                       "Der Zustand aus %2 wird nicht geladen:\n%3")
                            .arg(QString::number(failure.Line), Named(path),
                                 ProblemDetail(failure.Reason, failure.Path)));
        }
        break;
    case TSessionPart::Film:
        ShowProblem(QStringLiteral("Der Film ist abgebrochen:\n%1").arg(InGerman(failure.Reason)));
        break;
    }
}

bool TMainWindow::SaveState(const QString& path) {
    const std::string file = path.toStdString();
    // The check comes before anything is written, because saving over a file the running recording
    // relies on would change what it plays back later.
    if (session_.RecordingUses(file)) {
        ShowProblem(QStringLiteral("Der Zustand lässt sich nicht als %1 speichern:\nDie laufende "
                                   "Aufnahme braucht diese Datei so, wie sie ist.")
                        .arg(Named(path)));
        return false;
    }
    try {
        SaveGarden(Garden(), file);
    } catch (const std::exception& error) {
        ShowProblem(QStringLiteral("Der Zustand lässt sich nicht als %1 speichern:\n%2")
                        .arg(Named(path), ProblemDetail(error.what(), file)));
        return false;
    }
    return true;
}

bool TMainWindow::LoadState(const QString& path) {
    // Before the first showing has built the world there is no colony to replace, so the call is
    // refused without a message.
    if (!Garden().Started()) {
        return false;
    }
    const std::string file = path.toStdString();
    // Declared outside the try block so that Show() runs after it: only an error of the load
    // itself is reported as a refused state.
    TSessionNews news;
    try {
        news = session_.Load(file);
    } catch (const std::exception& error) {
        ShowProblem(QStringLiteral("Der Zustand aus %1 wird nicht geladen:\n%2")
                        .arg(Named(path), ProblemDetail(error.what(), file)));
        return false;
    }
    // A part of the session that failed along with the load is reported from here, and the result
    // is still true, since the state has been loaded.
    Show(news);
    ShowStateInTitle();
    return true;
}

bool TMainWindow::StartRecording(const QString& path) {
    if (!Garden().Started() || Recording()) {
        return false;
    }
    if (Replaying()) {
        ShowProblem(NoRecordingDuringReplay());
        return false;
    }
    // Checked before the session opens the file for writing, so a scenario or state already read
    // in this session is not lost to a recording of the same name.
    if (session_.HasRead(path.toStdString())) {
        ShowProblem(QStringLiteral("Die Aufnahme %1 würde eine Datei überschreiben, die diese "
                                   "Sitzung gelesen hat; bitte einen anderen Namen wählen.")
                        .arg(Named(path)));
        return false;
    }
    const QString startState = StartStateOf(path);
    try {
        session_.StartRecording(path.toStdString(), startState.toStdString());
    } catch (const TSessionError& error) {
        const TSessionFailure& failure = error.Failure;
        // Starting writes two files, the start state and the recording; the failed part tells
        // which of them the message must name.
        if (failure.Part == TSessionPart::StartState) {
            ShowProblem(QStringLiteral("Die Aufnahme %1 beginnt mit dem Zustand von jetzt, und "
                                       "der lässt sich nicht als %2 speichern:\n%3")
                            .arg(Named(path), Named(startState),
                                 ProblemDetail(failure.Reason, failure.Path)));
        } else {
            ShowProblem(QStringLiteral("Die Aufnahme %1 lässt sich nicht schreiben:\n%2")
                            .arg(Named(path), ProblemDetail(failure.Reason, failure.Path)));
        }
        return false;
    }
    ShowStateInTitle();
    return true;
}

void TMainWindow::StopRecording() {
    // closeEvent() calls this without asking whether a recording runs, so the session's
    // StopRecording() has to cope with none. Trouble with the last lines comes back in the news
    // and is shown like a failure during a tick.
    Show(session_.StopRecording());
    ShowStateInTitle();
}

bool TMainWindow::StartReplay(const QString& path) {
    if (!Garden().Started()) {
        return false;
    }
    if (Recording()) {
        ShowProblem(QStringLiteral("Während einer Aufnahme wird nichts abgespielt."));
        return false;
    }
    const std::string file = path.toStdString();
    TRecordedScenario scenario;
    try {
        // The whole scenario is read and parsed before the colony is touched, so a file with an
        // error in it leaves the present colony running.
        scenario = ParseRecordedScenario(ReadScenarioFile(file, true));
    } catch (const std::exception& error) {
        ShowProblem(QStringLiteral("Das Szenario %1 wird nicht abgespielt:\n%2")
                        .arg(Named(path), ProblemDetail(error.what(), file)));
        return false;
    }
    TSessionNews news;
    try {
        // From here on the present colony is given up for a new one. Only the commands are moved
        // out, so scenario.Unfinished can still be read below.
        news = session_.StartReplay(std::move(scenario.Commands), file);
    } catch (const std::exception& error) {
        ShowProblem(QStringLiteral("Die Kolonie lässt sich nicht neu beginnen:\n%1")
                        .arg(InGerman(error.what())));
        return false;
    }
    Show(news);
    ShowStateInTitle();
    // An unfinished line does not stop the replay; the user is told once it has been set up and
    // the title shows it.
    if (scenario.Unfinished) {
        ShowProblem(UnfinishedLine(path, *scenario.Unfinished));
    }
    return true;
}

void TMainWindow::StartAfresh() {
    if (stats_ != nullptr) {
        stats_->Restart();
    }
    // The ant windows stay open but lose their ant. This must precede ShowView(), which leaves out
    // windows that are Gone() when it collects the ants to mark and decides whether exchanges are
    // needed.
    for (TAntWindow* antWindow : antWindows_) {
        antWindow->LoseColony();
    }
    if (conversations_ != nullptr) {
        conversations_->Clear();
    }
    // Comes last, since it attaches the emptied conversations to the new world; without it the new
    // colony's exchanges would not be recorded.
    ShowView();
}

void TMainWindow::StartFilm() {
    if (!Garden().Started() || Filming()) {
        return;
    }
    try {
        // The session takes ownership of the folder and the palette. Both are made inside the try
        // block, so a failure to create either is reported like one of the session.
        session_.StartFilm(std::make_unique<TFilmFolder>(), MakeFilmPalette());
    } catch (const std::exception& error) {
        ShowProblem(
            QStringLiteral("Der Film lässt sich nicht beginnen:\n%1").arg(InGerman(error.what())));
        return;
    }
    ShowStateInTitle();
}

void TMainWindow::SaveFilm() {
    // Call this only while there is a film, as the callers check beforehand. Filming ends before
    // the dialog opens, so ticks that run behind it add no frames. The film now belongs to this
    // function and is dropped on return, whether it was saved or the dialog cancelled.
    const std::unique_ptr<TSessionFilm> film = session_.StopFilm();
    ShowStateInTitle();
    if (film->FrameCount() == 0) {
        ShowProblem(QStringLiteral("Der Film hat kein Bild, denn seit F9 ist kein Takt gelaufen; "
                                   "er wird verworfen."));
        return;
    }
    // A failed save asks for a name again, so a full disk or a bad path does not cost the user the
    // film; the loop ends with a successful save or a cancelled dialog.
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
    // No film and a film without frames both count as nothing to lose, so the window closes
    // without a question.
    if (session_.FilmFrames() == 0) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Wuselgarten"),
                    QStringLiteral("Der Film mit %1 Bildern ist noch nicht gespeichert.")
                        .arg(session_.FilmFrames()),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    // Only the captions change; the buttons keep their standard identities, which the answer is
    // compared with below.
    box.button(QMessageBox::Save)->setText(QStringLiteral("Speichern …"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Verwerfen"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Weiterfilmen"));
    box.setDefaultButton(QMessageBox::Save);
    // Esc or closing the box counts as "Weiterfilmen", so the film is not lost by dismissing the
    // question.
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Cancel) {
        return false;
    }
    if (answer == QMessageBox::Save) {
        // Cancelling the file dialog in SaveFilm() drops the film and the window still closes.
        // After "Verwerfen" the film stays with the session until closeEvent() stops it.
        SaveFilm();
    }
    return true;
}

void TMainWindow::OnSaveKey() {
    if (Garden().Started()) {
        const QString path =
            AskPathToWrite(this, QStringLiteral("Zustand speichern"), StateFiles());
        if (!path.isEmpty()) {
            // The result can be ignored, as SaveState() has already shown a message if it failed.
            SaveState(path);
        }
    }
}

void TMainWindow::OnLoadKey() {
    if (Garden().Started()) {
        const QString path = AskPathToRead(this, QStringLiteral("Zustand laden"), StateFiles());
        if (!path.isEmpty()) {
            LoadState(path);
        }
    }
}

void TMainWindow::OnRecordKey() {
    // Asked first, so that the key which starts a recording also ends it, without a dialog.
    if (Recording()) {
        StopRecording();
        return;
    }
    // Refused before the dialog, so the user does not pick a name in vain; StartRecording() checks
    // again for callers that do not come through the key.
    if (Replaying()) {
        ShowProblem(NoRecordingDuringReplay());
        return;
    }
    if (Garden().Started()) {
        const QString path =
            AskPathToWrite(this, QStringLiteral("Aufnahme beginnen"), ScenarioFiles());
        if (!path.isEmpty()) {
            StartRecording(path);
        }
    }
}

void TMainWindow::OnReplayKey() {
    // StartReplay() refuses this too, but here the message can name the key that ends the
    // recording, and no file is asked for first.
    if (Recording()) {
        ShowProblem(QStringLiteral("Während einer Aufnahme wird nichts abgespielt; Strg+R "
                                   "beendet sie."));
        return;
    }
    if (Garden().Started()) {
        const QString path =
            AskPathToRead(this, QStringLiteral("Szenario abspielen"), ScenarioFiles());
        if (!path.isEmpty()) {
            StartReplay(path);
        }
    }
}

void TMainWindow::OnFilmKey() {
    // The same key starts and ends a film; this check also gives SaveFilm() the running film it
    // needs.
    if (Filming()) {
        SaveFilm();
    } else {
        StartFilm();
    }
}

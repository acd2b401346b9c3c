#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/conversations.h"
#include "app/garden.h"
#include "app/garden_session.h"
#include "app/pace_ladder.h"
#include "app/tick_schedule.h"
#include "app/view_kind.h"
#include "window/ant_window.h"
#include "window/field_view.h"
#include "window/help_window.h"
#include "window/radio_group.h"
#include "window/stats_window.h"
#include "window/window_key.h"
#include "window/window_session.h"
#ifdef WUSEL_WINDOW_BENCH
#include "window/tick_meter.h"
#endif

// The main window: the field at the top-left corner, the side panel with the tools and the
// settings to its right. It owns the garden, and with it the world.
//
// Its controls keep the component names of the original layout as their objectName, which is
// how the tests find them: "Form1" (the window), "P1" (the panel), "RG1" (the tools), "GB2" (the
// settings box), "L1", "L3", "L4" (the settings' labels), "Edit1", "Edit3", "Edit4" (ant count,
// randomness, speed), "D1" (the "Anwenden" button), "L2" (the task text), "AE1" (the idle timer)
// and "exit1" (the Esc action); the field is "FieldView".
//
// The idle loop runs as fast as the machine allows, or at one of the fixed paces of TPaceLadder;
// it can be paused and, while paused, stepped tick by tick. Pausing and pacing change when ticks
// run, never what a tick does. The keys for that and the help are in the key table, Keys().
//
// F3 cycles the field's views (Natur, Wissen, Gespräche); F4 turns "Beobachten" on and off,
// in which a press on the field picks the nearest ant for a window of its own (TAntWindow)
// instead of applying the tool. The colony's exchanges are recorded only while the conversations
// view or an ant's window needs them.
class TMainWindow : public QWidget {
    Q_OBJECT

public:
    /// The window over the stored field picture, or over the JPEG data Background when given.
    explicit TMainWindow(std::optional<std::vector<uint8_t>> background = std::nullopt);

    /// Why the first showing could not build the world; empty when it could. The caller of
    /// show() checks it: no tick runs after a failure.
    const std::string& StartupError() const { return startupError_; }

    TGarden& Garden() { return session_.Garden(); }
    const TGarden& Garden() const { return session_.Garden(); }

    // Sessions (main_window_session.cpp): what the keys Ctrl+S, Ctrl+O, Ctrl+R, Ctrl+P and F9
    // do once their dialog has given the path. A file that cannot be read or written, or is
    // refused, is a message box, and the colony goes on as it was.

    /// Before the first showing: the session to begin with instead of the normal start.
    void BeginWith(TWindowSession session);
    /// Writes the garden's state to the file; whether it was written.
    bool SaveState(const QString& path);
    /// Goes on from the state saved in the file; ends a replay; a recording records the load.
    bool LoadState(const QString& path);
    /// Records the session into the file from now on, beginning with a load of the state saved
    /// beside it now (PATH.start.wusel); not during a replay.
    bool StartRecording(const QString& path);
    /// Ends the recording with the ticks since its last line.
    void StopRecording();
    /// Plays the scenario in the file from a new colony, as the runner does; not during a
    /// recording.
    bool StartReplay(const QString& path);
    /// Films a frame after every tick from now on.
    void StartFilm();
    bool Recording() const { return session_.Recording(); }
    bool Replaying() const { return session_.Replaying(); }
    bool Filming() const { return session_.Filming(); }

    TView View() const { return view_; }
    bool Watching() const { return watching_; }
    /// The open windows of inspected ants, in the order they were opened.
    const QList<TAntWindow*>& AntWindows() const { return antWindows_; }

signals:
    /// A tick has run, of the idle loop or a single step.
    void Ticked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    static std::vector<TWindowKey> Keys();
    /// The help's lines on the keys: the key table's and Return's.
    static QList<TKeyHelp> KeyHelp();

    void BuildSettingsBox();
    void AddKeys();
    void OnFirstShow();
    void OnIdle();
    void OnFieldPressed(QPoint point);
    void OnApply();
    void OnExit();
    void OnHelp();
    void OnStats();
    void OnView();
    void OnWatch();
    void OnPause();
    void OnStep();
    void OnSlower();
    void OnFaster();
    void OnSaveKey();
    void OnLoadKey();
    void OnRecordKey();
    void OnReplayKey();
    void OnFilmKey();
    /// Shows what the session did: another colony afresh, the panel texts, the frame after a
    /// replay's actions, a part that ended in the title and why it failed; a full film asks
    /// for its name.
    void Show(const TSessionNews& news);
    /// The message of a part of the session that failed on its way.
    void ShowFailure(const TSessionFailure& failure);
    /// Stops filming and asks for the film's name until it is saved or the dialog cancelled.
    void SaveFilm();
    /// Before the window closes: asks whether a film with frames is to be saved, and saves it
    /// if so; false when the user would rather go on.
    bool KeepOrDropFilm();
    /// The panel's fields show the garden's panel texts.
    void ShowPanelTexts();
    /// The garden holds another colony: the statistics start afresh from it, the inspected ants
    /// are gone, and the exchanges are recorded from the new world when needed.
    void StartAfresh();
    /// Opens the window of the ant of that identity, or raises it when it is open.
    void Inspect(TAntId id);
    void OnAntWindowClosed(TAntId id);
    /// The field shows the view and marks the inspected ants; the world's exchanges go to the
    /// conversations while the view or an inspector needs them.
    void ShowView();
    void ShowProblem(const QString& text);
    /// One tick, its frame onto the screen once a refresh of the screen has passed.
    void RunTick();
    /// Starts the idle loop at the pace, or stops it while paused or without a world.
    void RunLoop();
    /// Whether the idle loop is to run ticks now: not paused, the window open.
    bool Running() const { return !paused_ && isVisible(); }
    /// While paused, composes the frame and shows it, so that an action shows at once.
    void ShowWhilePaused();
    /// The title: the program's name, with the pause, a fixed pace, a recording, a replay and a
    /// film when there are.
    void ShowStateInTitle();
    void CentreOnScreen();

    std::optional<std::vector<uint8_t>> background_;
    /// The garden with its recording, replay and film; new colonies start from the background.
    TGardenSession session_;
    std::optional<TGarden> startGarden_; ///< for the first showing, from --load
    TFieldView* fieldView_;
    QWidget* panel_;
    TRadioGroup* toolGroup_;
    QLineEdit* antCountEdit_ = nullptr;
    QLineEdit* randomnessEdit_ = nullptr;
    QLineEdit* speedEdit_ = nullptr;
    QTimer* idleTimer_;
    THelpWindow* help_ = nullptr;
    /// Made with the world and fed after every tick; a window of its own, no child of this one.
    std::unique_ptr<TStatsWindow> stats_;
    std::string startupError_;
    bool shown_ = false;
    bool paused_ = false;
    TPaceLadder pace_;
    TTickSchedule schedule_;
    QElapsedTimer sinceShown_; ///< since the frame on the screen was asked for
    TView view_ = TView::Nature;
    bool watching_ = false;
    /// Made when first needed, then kept: the exchanges and the tallies of the inspected ants.
    std::unique_ptr<TConversations> conversations_;
    QList<TAntWindow*> antWindows_; ///< owned by this window as their parent
#ifdef WUSEL_WINDOW_BENCH
    TTickMeter tickMeter_;
#endif
};

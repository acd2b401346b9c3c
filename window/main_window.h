#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/garden.h"
#include "app/pace_ladder.h"
#include "app/tick_schedule.h"
#include "window/field_view.h"
#include "window/help_window.h"
#include "window/radio_group.h"
#include "window/stats_window.h"
#include "window/window_key.h"
#ifdef WUSEL_WINDOW_BENCH
#include "window/tick_meter.h"
#endif

// The main window: the field at the top-left corner, the side panel with the tools and the
// settings to its right. It owns the garden; destroying the window frees the map, then the
// ants, then the start mask.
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
class TMainWindow : public QWidget {
    Q_OBJECT

public:
    /// The window over the stored field picture, or over the JPEG data Background when given.
    explicit TMainWindow(std::optional<std::vector<uint8_t>> background = std::nullopt);

    /// Why the first showing could not build the world; empty when it could. The caller of
    /// show() checks it: no tick runs after a failure.
    const std::string& StartupError() const { return startupError_; }

    TGarden& Garden() { return garden_; }
    const TGarden& Garden() const { return garden_; }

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
    void OnPause();
    void OnStep();
    void OnSlower();
    void OnFaster();
    /// One tick, its frame onto the screen once a refresh of the screen has passed.
    void RunTick();
    /// Starts the idle loop at the pace, or stops it while paused or without a world.
    void RunLoop();
    /// Whether the idle loop is to run ticks now: not paused, the window open.
    bool Running() const { return !paused_ && isVisible(); }
    /// While paused, composes the frame and shows it, so that an action shows at once.
    void ShowWhilePaused();
    /// The title: the program's name, with the pause and a fixed pace when there are.
    void ShowStateInTitle();
    void CentreOnScreen();

    TGarden garden_;
    std::optional<std::vector<uint8_t>> background_;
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
#ifdef WUSEL_WINDOW_BENCH
    TTickMeter tickMeter_;
#endif
};

#pragma once

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/garden.h"
#include "window/field_view.h"
#include "window/radio_group.h"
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
    /// A tick of the idle loop has run.
    void Ticked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildSettingsBox();
    void OnFirstShow();
    void OnIdle();
    void OnFieldPressed(QPoint point);
    void OnApply();
    void OnExit();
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
    std::string startupError_;
    bool shown_ = false;
    QElapsedTimer sinceShown_; ///< since the frame on the screen was asked for
#ifdef WUSEL_WINDOW_BENCH
    TTickMeter tickMeter_;
#endif
};

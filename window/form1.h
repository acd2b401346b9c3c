#pragma once

#include <QAction>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
class TForm1 : public QWidget {
    Q_OBJECT

public:
    /// The window over the stored field picture, or over the JPEG data Background when given.
    explicit TForm1(std::optional<std::vector<uint8_t>> background = std::nullopt);

    /// Why the first showing could not build the world; empty when it could. The caller of
    /// show() checks it: no tick runs after a failure.
    const std::string& StartupError() const { return startupError_; }

    TGarden Garden;

    QWidget* P1;
    TRadioGroup* RG1;
    QGroupBox* GB2;
    QLabel* L1;
    QLabel* L3;
    QLabel* L4;
    QLineEdit* Edit1;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QPushButton* D1;
    QLabel* L2;
    QAction* exit1;
    QTimer* AE1;
    TFieldView* FieldView;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void AE1Idle();
    void FormMouseDown(QPoint point);
    void B1C();
    void D1C();
    void CentreOnScreen();

    std::optional<std::vector<uint8_t>> background_;
    std::string startupError_;
    bool shown_ = false;
    QElapsedTimer sinceShown_; ///< since the frame on the screen was asked for
#ifdef WUSEL_WINDOW_BENCH
    TTickMeter tickMeter_;
#endif
};

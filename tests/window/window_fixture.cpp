/*
 * Collects the window tests and runs them in one process, and gives them shared helpers to show a
 * window, press its controls and read its pixels. Tests are put on a list as factories and built
 * only when RunWindowTests reaches them. The helpers find controls by object name and send them Qt
 * Test events, so they take the same path as a user's input.
 */
#include "window_fixture.h"

#include <QTest>
#include <QTimer>
#include <vector>

#include "window/field_view.h"
#include "window/radio_group.h"

namespace {

// Created on the first call, so the list exists even when a registration runs during the start-up
// of another source file.
std::vector<TWindowTestFactory>& Factories() {
    static std::vector<TWindowTestFactory> factories;
    return factories;
}

} // namespace

bool RegisterWindowTest(TWindowTestFactory factory) {
    Factories().push_back(std::move(factory));
    return true;
}

int RunWindowTests(int argc, char* argv[]) {
    int status = 0;
    for (const TWindowTestFactory& factory : Factories()) {
        const std::unique_ptr<QObject> test = factory();
        // qExec returns the number of failures; joined by OR the status is zero only if all
        // passed, but it is no total: 1 and 1 give 1.
        status |= QTest::qExec(test.get(), argc, argv);
    }
    return status;
}

std::unique_ptr<TMainWindow> ShowFreshWindow() {
    auto window = std::make_unique<TMainWindow>();
    window->show();
    // With the timer stopped the colony does not advance by itself, so tests decide each tick.
    Child<QTimer>(*window, "AE1")->stop();
    return window;
}

std::unique_ptr<TMainWindow> ShowRunningWindow() {
    auto window = std::make_unique<TMainWindow>();
    window->show();
    return window;
}

bool Activate(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

std::vector<uint32_t> Pixels(const TDrawing& drawing) {
    const uint32_t* bits = drawing.Bitmap().Bits();
    // Copies width times height values in one run, which relies on rows lying without gaps.
    return {bits,
            bits + static_cast<size_t>(drawing.Width()) * static_cast<size_t>(drawing.Height())};
}

bool ShowsPixels(const QImage& shown, const TDrawing& drawing) {
    if (shown.size() != QSize(drawing.Width(), drawing.Height())) {
        return false;
    }
    // Gives 32 bits per pixel, whatever the grabbed format; the top byte is filled with 0xFF,
    // hence the mask in the comparison.
    const QImage rgb = shown.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < drawing.Height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        for (int x = 0; x < drawing.Width(); ++x) {
            if ((row[x] & 0xFFFFFFu) != drawing.GetPixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

uint64_t Ticks(const TMainWindow& window) {
    return window.Garden().World().TickCount();
}

void Choose(TMainWindow& window, TTool tool) {
    QTest::mouseClick(Child<TRadioGroup>(window, "RG1")->Item(static_cast<int>(tool)),
                      Qt::LeftButton);
}

void PressField(TMainWindow& window, QPoint point) {
    QTest::mouseClick(Child<TFieldView>(window, "FieldView"), Qt::LeftButton, {}, point);
}

QPoint NearFirstAnt(const TMainWindow& window) {
    const TVector3 position = window.Garden().World().Colony().Ants.front()->Position;
    // A little beside the ant, 3 right and 2 down, so a pick there has to search for it.
    return {static_cast<int>(position.X) + 3, static_cast<int>(position.Y) + 2};
}

QWidget* Control(TMainWindow& window, const QString& name) {
    if (name == QStringLiteral("tool")) {
        return Child<TRadioGroup>(window, "RG1")->Item(1);
    }
    return Child<QWidget>(window, qPrintable(name));
}

QImage ShownField(TMainWindow& window) {
    return Child<TFieldView>(window, "FieldView")->grab().toImage();
}

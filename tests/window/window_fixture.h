#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "window/main_window.h"

/// Makes one QTest object; each test file registers its own.
using TWindowTestFactory = std::function<std::unique_ptr<QObject>()>;

/// Adds a QTest object to the run; returns true so that a file can register at start-up.
bool RegisterWindowTest(TWindowTestFactory factory);
/// Runs every registered QTest object; the exit status of the run.
int RunWindowTests(int argc, char* argv[]);

#define WINDOW_TEST(Class)                                                                         \
    static const bool Class##Registered =                                                          \
        RegisterWindowTest([] { return std::make_unique<Class>(); })

/// A new window shown on the offscreen platform, with a world of its own started as the program
/// starts it. Its idle loop is stopped so that a test ticks by hand.
std::unique_ptr<TMainWindow> ShowFreshWindow();
/// The same with its idle loop running.
std::unique_ptr<TMainWindow> ShowRunningWindow();
/// Makes the window the active one, which its keys need; whether it became active.
bool Activate(QWidget& window);

/// The drawing's pixels, row after row.
std::vector<uint32_t> Pixels(const TDrawing& drawing);
/// Whether the view shows the drawing's pixels exactly, pixel for pixel from its top-left corner.
bool ShowsPixels(const QImage& shown, const TDrawing& drawing);

/// The child of Parent with the objectName Name, as the window names its controls; a test that
/// asks for one that is not there stops at once.
template <class T> T* Child(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        qFatal("no child %s", name);
    }
    return child;
}

#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/mouse_tools.h"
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

/// The ticks the window's world has run.
uint64_t Ticks(const TMainWindow& window);
/// Chooses the tool as a user does: a click on its item of the tool group.
void Choose(TMainWindow& window, TTool tool);
/// A click with the left button on the field at Point.
void PressField(TMainWindow& window, QPoint point);
/// A point a few pixels from the first ant, which stands among many others.
QPoint NearFirstAnt(const TMainWindow& window);
/// The control of the given objectName, or "tool" for an item of the tool group that is not
/// chosen, so that a space taken by it would choose it.
QWidget* Control(TMainWindow& window, const QString& name);
/// What the field view shows.
QImage ShownField(TMainWindow& window);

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

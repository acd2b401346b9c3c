#include <QApplication>
#include <QStyleFactory>

#include "window_fixture.h"

// The window's tests, on whatever platform QT_QPA_PLATFORM names (offscreen under ctest), with
// the program's style.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return RunWindowTests(argc, argv);
}

#include <QApplication>
#include <QStyleFactory>

#include "window_fixture.h"
#include "world/sprites.h"

// The window's tests, on whatever platform QT_QPA_PLATFORM names (offscreen under ctest), with
// the program's style and the sprites loaded once as the program's start-up does.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    LoadObstacleSprites();
    const int status = RunWindowTests(argc, argv);
    ReleaseObstacleSprites();
    return status;
}

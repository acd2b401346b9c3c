#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>

#include <cstdio>

#include "window_fixture.h"

// The window's tests, on whatever platform QT_QPA_PLATFORM names (offscreen under ctest), with
// the program's style. What Qt keeps for the user (the program's QSettings, the file dialogs'
// QtProject.conf) goes into a folder of the run's own, never into the user's home; the tests
// also run in that folder, so a file dialog never reads a name against the folder they were
// started in (from the sources, "colony" is a folder there).
int main(int argc, char* argv[]) {
    const QTemporaryDir config;
    if (!config.isValid() || !QDir::setCurrent(config.path())) {
        std::fputs("wusel_window_tests: cannot make a temporary folder to run in\n", stderr);
        return 1;
    }
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return RunWindowTests(argc, argv);
}

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <exception>

#include "window/form1.h"

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "wuselgarten: %s\n", what);
    return 1;
}

// The layout is in screen pixels and the field is shown pixel for pixel: Qt must not scale the
// window for the screen's resolution, whatever the desktop asks for.
void KeepPixelsUnscaled() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

int RunWindow() {
    TForm1 form;
    form.show();
    if (!form.StartupError().empty()) {
        return Fail(form.StartupError().c_str());
    }
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    KeepPixelsUnscaled();
    // The program takes no arguments, not even Qt's own.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Wuselgarten"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wuselgarten"));
    // One style everywhere, so that the controls look and measure alike on every desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    return RunWindow();
}

#include <QApplication>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <QTranslator>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "platform/temporary_files.h"
#include "window/command_line.h"
#include "window/file_messages.h"
#include "window/film_folder.h"
#include "window/german_messages.h"
#include "window/main_window.h"
#include "window/screenshot.h"
#include "window/window_session.h"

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

int RunWindow(const TWindowArguments& arguments, TWindowSession session) {
    TMainWindow window;
    window.BeginWith(std::move(session));
    // The window owns the shot, which stops its idle loop and closes it after the picture.
    const TWindowShot* shot =
        arguments.ScreenshotPath.empty()
            ? nullptr
            : new TWindowShot(window, arguments.ScreenshotPath, arguments.ScreenshotTicks);
    window.show();
    if (!window.StartupError().empty()) {
        return Fail(window.StartupError().c_str());
    }
    const int status = QApplication::exec();
    if (shot != nullptr && !shot->Error().empty()) {
        return Fail(shot->Error().c_str());
    }
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
    RemoveTemporaryFilesOnSignals();
    TWindowArguments arguments;
    try {
        arguments = ReadWindowArguments(ArgumentsOf(argc, argv));
    } catch (const TUsageError& error) {
        std::fprintf(stderr, "wuselgarten: %s (siehe --help)\n", error.what());
        return 2;
    }
    if (arguments.Help || arguments.Version) {
        const std::string text = arguments.Help ? WindowHelp() : WindowVersion();
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
            std::fflush(stdout) != 0) {
            return Fail(("die Ausgabe lässt sich nicht schreiben: " +
                         GermanReason(errno != 0 ? errno : EIO))
                            .c_str());
        }
        return 0;
    }
    // The files of the session are read before Qt starts, so that a bad one is refused like a
    // bad option, without a window.
    TWindowSession session;
    try {
        session = SessionOfArguments(arguments);
    } catch (const TSessionStartError& error) {
        std::fprintf(stderr, "wuselgarten: %s\n", error.what());
        return 2;
    }
    if (!session.Notice.empty()) {
        std::fprintf(stderr, "wuselgarten: %s\n", session.Notice.c_str());
    }
    RemoveStaleFilmFolders();
    KeepPixelsUnscaled();
    // Qt sees none of the arguments: the program takes no options of Qt's own.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    // No display name: Qt would append it to every title that does not end in it, and the
    // titles begin with the program's name ("Wuselgarten – Pause").
    QApplication::setApplicationName(QStringLiteral("Wuselgarten"));
    // One style everywhere, so that the controls look and measure alike on every desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Qt's own texts in the file dialogs (their columns, the question before a file is
    // overwritten) in German too, where Qt's translations are installed (qt6-translations-l10n).
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_de"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    return RunWindow(arguments, std::move(session));
}

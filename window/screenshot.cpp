/*
 * Waits on the main window's tick signal until the world's count reaches the wanted tick, then
 * grabs the window into a PNG in memory, hands the bytes to the output file writer and closes the
 * window whether or not the writing worked.
 */
#include "window/screenshot.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/output_file.h"
#include "window/file_messages.h"
#include "window/main_window.h"

TWindowShot::TWindowShot(TMainWindow& window, std::string path, uint64_t ticks)
    : QObject(&window), window_(window), path_(std::move(path)), ticks_(ticks),
      error_("das Fenster wurde vor dem Bild geschlossen") {
    connect(&window_, &TMainWindow::Ticked, this, &TWindowShot::AfterTick);
}

// Closing the window stops its idle loop, so no tick runs after the one pictured.
void TWindowShot::AfterTick() {
    if (window_.Garden().World().TickCount() < ticks_) {
        return;
    }
    const QImage picture = window_.grab().toImage().convertToFormat(QImage::Format_RGB888);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Cleared before the attempt, so that only a failure below fills it again; until here it holds
    // the text for a window closed too early.
    error_.clear();
    try {
        if (!picture.save(&buffer, "PNG")) {
            throw std::runtime_error("no PNG");
        }
        WriteOutputFile(path_, "PNG", std::string_view(png.constData(), png.size()));
    } catch (const std::exception& error) {
        error_ = "das Bild lässt sich nicht schreiben: " + path_ + ": " +
                 ProblemDetail(error.what(), path_).toStdString();
    }
    window_.close();
}

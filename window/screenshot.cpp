#include "window/screenshot.h"

#include <QImage>
#include <QPixmap>
#include <utility>

#include "window/form1.h"

TWindowShot::TWindowShot(TForm1& form, std::string path, uint64_t ticks)
    : QObject(&form), form_(form), path_(std::move(path)), ticks_(ticks),
      error_("das Fenster wurde vor dem Bild geschlossen") {
    // Connected after the form's own tick, so this runs once each tick has been done.
    connect(form_.AE1, &QTimer::timeout, this, &TWindowShot::AfterTick);
}

void TWindowShot::AfterTick() {
    if (form_.Garden.World().TickCount() < ticks_) {
        return;
    }
    form_.AE1->stop();
    const QImage picture = form_.grab().toImage().convertToFormat(QImage::Format_RGB888);
    error_ = picture.save(QString::fromStdString(path_), "PNG")
                 ? ""
                 : "das Bild lässt sich nicht schreiben: " + path_;
    form_.close();
}

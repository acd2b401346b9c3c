#include "window/stats_files.h"

#include <QBuffer>
#include <QSaveFile>

namespace {

QString Refusal(const QString& path, const QString& reason) {
    return QStringLiteral("„%1“ lässt sich nicht schreiben: %2").arg(path, reason);
}

} // namespace

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Refusal(path, file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        return Refusal(path, file.errorString());
    }
    return {};
}

QString WritePngFile(const QString& path, const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (picture.isNull() || !picture.save(&buffer, "PNG")) {
        return Refusal(path, QStringLiteral("das Bild lässt sich nicht als PNG fassen"));
    }
    return WriteWholeFile(path, png);
}

#include "window/stats_files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>

namespace {

/// Why the file could not be written, in German where the cause is plain to see.
QString Reason(const QString& path, const QFileDevice& file) {
    const QFileInfo info(path);
    if (info.isDir()) {
        return QStringLiteral("dort ist ein Ordner");
    }
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) {
        return QStringLiteral("den Ordner „%1“ gibt es nicht").arg(folder.filePath());
    }
    return QStringLiteral("Schreibfehler (%1)").arg(file.errorString());
}

QString Refusal(const QString& path, const QString& reason) {
    return QStringLiteral("„%1“ lässt sich nicht schreiben: %2").arg(path, reason);
}

} // namespace

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return Refusal(path, Reason(path, file));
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

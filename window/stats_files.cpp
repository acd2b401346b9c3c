/*
 * Writes bytes or a picture to a path and reports a failed write as a German sentence rather than
 * an exception. WritePngFile encodes in memory and passes the result on to WriteWholeFile, so a
 * picture that cannot be encoded never reaches the disk.
 */
#include "window/stats_files.h"

#include <QBuffer>
#include <QFileInfo>
#include <exception>
#include <string>
#include <string_view>

#include "platform/output_file.h"
#include "window/file_messages.h"

namespace {

/// Why the file could not be written, in German where the cause is plain to see, else the
/// writer's reason.
QString Reason(const QString& path, const std::string& message) {
    // Looks at the disk only after the write has failed; a folder at the path itself is tested
    // before a missing folder above it.
    const QFileInfo info(path);
    if (info.isDir()) {
        return QStringLiteral("dort ist ein Ordner");
    }
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) {
        return QStringLiteral("den Ordner „%1“ gibt es nicht").arg(folder.filePath());
    }
    return ProblemDetail(message, path.toStdString());
}

QString Refusal(const QString& path, const QString& reason) {
    // Both texts go into one arg call, so a "%2" within the path is not taken for a place to fill.
    return QStringLiteral("„%1“ lässt sich nicht schreiben: %2").arg(path, reason);
}

} // namespace

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    try {
        WriteOutputFile(path.toStdString(), "statistics",
                        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    } catch (const std::exception& error) {
        return Refusal(path, Reason(path, error.what()));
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

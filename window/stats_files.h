#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Writing what the statistics window saves, through TOutputFile as every file: under a
// temporary name first, which takes the file's name only once everything is written, so that a
// failure leaves no half file behind.

/// Writes Bytes to Path; an empty text, or what went wrong in German.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

/// Writes the picture to Path as PNG; an empty text, or what went wrong in German.
QString WritePngFile(const QString& path, const QImage& picture);

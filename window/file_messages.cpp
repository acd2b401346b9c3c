#include "window/file_messages.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

/// Whether Text begins with "line N:".
bool StartsWithLine(std::string_view text) {
    constexpr std::string_view line = "line ";
    if (!text.starts_with(line)) {
        return false;
    }
    size_t i = line.size();
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    return i > line.size() && i < text.size() && text[i] == ':';
}

struct TReason {
    int Error;
    const char* German;
};

/// The reasons the window's files meet, in German.
constexpr TReason Reasons[] = {
    {ENOENT, "die Datei oder der Ordner fehlt"},
    {EACCES, "keine Berechtigung"},
    {EPERM, "nicht erlaubt"},
    {ENOSPC, "kein Platz mehr auf dem Gerät"},
    {EDQUOT, "das Kontingent ist erschöpft"},
    {EFBIG, "die Datei wird zu groß"},
    {EISDIR, "ist ein Ordner"},
    {ENOTDIR, "ein Teil des Pfads ist kein Ordner"},
    {ENAMETOOLONG, "der Name ist zu lang"},
    {EROFS, "das Dateisystem ist schreibgeschützt"},
    {ELOOP, "zu viele symbolische Verknüpfungen"},
    {EIO, "Ein-/Ausgabefehler"},
    {EMFILE, "zu viele offene Dateien"},
    {ENFILE, "zu viele offene Dateien im System"},
    {EBADF, "die Ausgabe ist geschlossen"},
    {ENXIO, "kein solches Gerät"},
    {EBUSY, "das Gerät ist belegt"},
    {EINVAL, "ungültiges Argument"},
    {EPIPE, "die Gegenseite ist geschlossen"},
};

} // namespace

std::string GermanReason(int error) {
    for (const TReason& reason : Reasons) {
        if (reason.Error == error) {
            return reason.German;
        }
    }
    return std::strerror(error);
}

QString ProblemDetail(const std::string& message, const std::string& path) {
    std::string_view detail = message;
    for (const std::string& named : {"\"" + path + "\": ", path + ": "}) {
        if (const size_t at = message.find(named); !path.empty() && at != std::string::npos) {
            detail = std::string_view(message).substr(at + named.size());
            break;
        }
    }
    if (StartsWithLine(detail)) {
        return QStringLiteral("Zeile ") + QString::fromStdString(std::string(detail.substr(5)));
    }
    return QString::fromStdString(std::string(detail));
}

QString Named(const QString& path) {
    return QStringLiteral("„") + path + QStringLiteral("“");
}

QString UnfinishedLine(const QString& path, const TScenarioError& error) {
    return QStringLiteral("Die letzte Zeile von %1 hat kein Zeilenende und wird ausgelassen, die "
                          "Aufnahme ist wohl dort abgebrochen:\n%2")
        .arg(Named(path), ProblemDetail(error.what(), path.toStdString()));
}

/*
 * Rewrites the core's error messages for the window's German dialogs: the path is cut off, a
 * leading line number is translated and the rest goes through InGerman.
 */
#include "window/file_messages.h"

#include "window/german_messages.h"

#include <algorithm>
#include <cctype>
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

} // namespace

QString ProblemDetail(const std::string& message, const std::string& path) {
    std::string_view detail = message;
    for (const std::string& named : {"\"" + path + "\": ", path + ": "}) {
        if (const size_t at = message.find(named); !path.empty() && at != std::string::npos) {
            detail = std::string_view(message).substr(at + named.size());
            break;
        }
    }
    if (StartsWithLine(detail)) {
        const size_t colon = detail.find(':');
        return QStringLiteral("Zeile ") +
               QString::fromStdString(std::string(detail.substr(5, colon - 5))) +
               QStringLiteral(": ") + InGerman(detail.substr(std::min(colon + 2, detail.size())));
    }
    return InGerman(detail);
}

QString Named(const QString& path) {
    return QStringLiteral("„") + path + QStringLiteral("“");
}

QString UnfinishedLine(const QString& path, const TScenarioError& error) {
    return QStringLiteral("Die letzte Zeile von %1 hat kein Zeilenende und wird ausgelassen, die "
                          "Aufnahme ist wohl dort abgebrochen:\n%2")
        .arg(Named(path), ProblemDetail(error.what(), path.toStdString()));
}

#include "window/file_messages.h"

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
        return QStringLiteral("Zeile ") + QString::fromStdString(std::string(detail.substr(5)));
    }
    return QString::fromStdString(std::string(detail));
}

QString Named(const QString& path) {
    return QStringLiteral("„") + path + QStringLiteral("“");
}

/*
 * Makes a film's temporary folder and clears away those of ended processes. The process number in
 * the folder's name links the two, so the constructor's name and the pattern in
 * RemoveStaleFilmFolders must change together.
 */
#include "window/film_folder.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <stdexcept>

#include <signal.h>
#include <unistd.h>

namespace {

QString Prefix() {
    return QStringLiteral("wuselgarten-film-");
}

/// Whether the process of the number has ended: no process of that number exists.
bool Ended(qint64 process) {
    // Signal 0 only tests for existence. Only ESRCH counts as ended, since EPERM means a process
    // is there; numbers below 1 would address process groups.
    return process > 0 && kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

} // namespace

TFilmFolder::TFilmFolder(const QString& parent)
    : folder_(parent + QLatin1Char('/') + Prefix() + QString::number(getpid()) +
              QStringLiteral("-XXXXXX")) {
    if (!folder_.isValid()) {
        throw std::runtime_error(folder_.errorString().toStdString());
    }
    note_ = std::make_unique<TTemporaryNote>(folder_.path().toStdString(), true);
}

void RemoveStaleFilmFolders(const QString& parent) {
    static const QRegularExpression name(QStringLiteral("^wuselgarten-film-(\\d+)-\\w{6}$"));
    const QDir folder(parent);
    for (const QFileInfo& entry :
         folder.entryInfoList({Prefix() + QStringLiteral("*")}, QDir::Dirs | QDir::Hidden)) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        // Links are left out because removing recursively through one would empty the folder it
        // points to.
        if (match.hasMatch() && !entry.isSymLink() && entry.ownerId() == getuid() &&
            Ended(match.captured(1).toLongLong())) {
            QDir(entry.filePath()).removeRecursively();
        }
    }
}

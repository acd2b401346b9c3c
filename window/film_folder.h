#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "app/session_film.h"
#include "platform/temporary_files.h"

// The folder that a film of the window grows in until it is saved: a fresh one in the temporary
// folder, named after the process, so that a later start can tell one that a process left
// behind, and noted for the signal handlers, which remove it.
class TFilmFolder : public TFilmPlace {
public:
    /// Makes the folder in Parent; throws std::runtime_error when it cannot be made.
    explicit TFilmFolder(const QString& parent = QDir::tempPath());

    std::string FilePath(const std::string& name) const override {
        return folder_.filePath(QString::fromStdString(name)).toStdString();
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<TTemporaryNote> note_;
};

/// Removes the film folders in Parent that processes of this user left behind and that no
/// process still uses (its number names no running process).
void RemoveStaleFilmFolders(const QString& parent = QDir::tempPath());

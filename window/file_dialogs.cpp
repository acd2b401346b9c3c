/*
 * Asks the user for a file path through a modal Qt dialog. AskPathToWrite and AskPathToRead differ
 * only in the accept mode they hand to Ask, which derives the file mode and the button's text from
 * it.
 */
#include "window/file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace {

QString Ask(QWidget* parent, const QString& title, const TFileKind& kind,
            QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    // Set before the other properties, as Qt asks for this option; the German labels below depend
    // on Qt's own dialog, since a native one may ignore them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    dialog.setNameFilters({kind.Filter, QStringLiteral("Alle Dateien (*)")});
    // With the suffix "wusel", a typed "kolonie" comes back as "kolonie.wusel".
    dialog.setDefaultSuffix(kind.Suffix);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Ordner:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dateiname:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    dialog.setLabelText(QFileDialog::Accept, mode == QFileDialog::AcceptSave
                                                 ? QStringLiteral("Speichern")
                                                 : QStringLiteral("Öffnen"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    // exec runs its own event loop, so the program's timers go on firing while the dialog is open.
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // Closed, the dialog hands the keys back to the window.
    if (parent != nullptr) {
        parent->activateWindow();
    }
    return accepted ? dialog.selectedFiles().constFirst() : QString();
}

} // namespace

QString AskPathToWrite(QWidget* parent, const QString& title, const TFileKind& kind) {
    return Ask(parent, title, kind, QFileDialog::AcceptSave);
}

QString AskPathToRead(QWidget* parent, const QString& title, const TFileKind& kind) {
    return Ask(parent, title, kind, QFileDialog::AcceptOpen);
}

/*
 * Builds the help as one HTML table and shows it in a dialog that cannot be resized. HelpText
 * starts with a row for each key the caller passes and goes on with fixed texts about tools and
 * settings. Row, Heading and Note each return a single table row, which needs the table tag that
 * HelpText puts around them at the end. The list is read once, in the constructor.
 */
#include "window/help_window.h"

#include "window/form_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One table for every section, so that the names of keys, tools and settings share a column.
QString Row(const QString& name, const QString& meaning) {
    // Both texts are plain and get escaped, so a "<" in a key's name is shown instead of starting
    // a tag. Passing them in one arg call keeps a "%2" inside the name from being replaced.
    return QStringLiteral("<tr><td width=\"130\"><b>%1</b></td><td>%2</td></tr>")
        .arg(name.toHtmlEscaped(), meaning.toHtmlEscaped());
}

// A section's heading, with room above it for all but the first.
QString Heading(const QString& heading, int spaceAbove = 10) {
    // The heading goes in unescaped, unlike the texts of Row and Note, so callers must pass text
    // that is valid as HTML.
    return QStringLiteral("<tr><td colspan=\"2\" style=\"padding-top:%1px\"><h3>%2</h3></td></tr>")
        .arg(spaceAbove)
        .arg(heading);
}

QString Note(const QString& text) {
    return QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>").arg(text.toHtmlEscaped());
}

QString HelpText(const QList<TKeyHelp>& keys) {
    QString text = Heading(QStringLiteral("Tasten"), 0);
    for (const TKeyHelp& key : keys) {
        text += Row(key.Keys, key.Meaning);
    }
    text += Heading(QStringLiteral("Objekte und Aktionen")) +
            Note(QStringLiteral("Ein Klick ins Feld wirkt mit dem gewählten Werkzeug; die ersten "
                                "drei scheuchen zuvor die Ameisen um die Stelle auf.")) +
            Row(QStringLiteral("Hindernis setzen"),
                QStringLiteral("legt einen Stein hin, um den die Ameisen herumgehen")) +
            Row(QStringLiteral("Futter festlegen"),
                QStringLiteral("legt eine Futterquelle an; die Ameisen holen davon und tragen es "
                               "zu einem Eingang")) +
            Row(QStringLiteral("Eingang bauen"),
                QStringLiteral("baut einen Eingang zu einem Ameisenbau, in den die Ameisen das "
                               "Futter bringen")) +
            Row(QStringLiteral("Gefahr auslösen"),
                QStringLiteral("scheucht die Ameisen in der Nähe auf: sie wenden sich von der "
                               "Stelle ab")) +
            Row(QStringLiteral("Objekt entfernen"),
                QStringLiteral("nimmt Steine, Futterquellen und Eingänge an der Stelle weg"));
    // The ranges are written out as text, not taken from constants, so a changed limit has to be
    // edited here too.
    text += Heading(QStringLiteral("Einstellungen")) +
            Row(QStringLiteral("Ameisenzahl"),
                QStringLiteral("wie viele Ameisen laufen, 50 bis 5000")) +
            Row(QStringLiteral("Zufall"),
                QStringLiteral("wie weit eine Ameise bei jedem Schritt zufällig abbiegt, im "
                               "Bogenmaß mit Dezimalpunkt (0.2)")) +
            Row(QStringLiteral("Geschwindigkeit"),
                QStringLiteral("wie weit eine Ameise je Takt geht, über 0 bis 10 (1 ist normal)")) +
            Note(QStringLiteral("„Anwenden“ übernimmt die drei Felder."));
    return QStringLiteral("<table cellspacing=\"2\">") + text + QStringLiteral("</table>");
}

} // namespace

THelpWindow::THelpWindow(const QList<TKeyHelp>& keys, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Wuselgarten – Hilfe"));
    UseFormLook(*this);

    auto* text = new QLabel(HelpText(keys), this);
    text->setObjectName(QStringLiteral("HelpText"));
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    // Word wrap needs a definite width, from which the label's height follows.
    text->setFixedWidth(560);

    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    close->setObjectName(QStringLiteral("HelpClose"));
    // Enter presses this button.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    // Holds the dialog at the size its contents ask for.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

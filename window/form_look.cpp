/*
 * Gives a widget the shared font and the two base colours.
 */
#include "window/form_look.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

void UseFormLook(QWidget& widget) {
    QFont font(QStringLiteral("Verdana"));
    // Pixels rather than points, so the text keeps its size at any screen resolution.
    font.setPixelSize(12);
    widget.setFont(font);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    widget.setPalette(palette);
}

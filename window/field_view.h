#pragma once

#include <QPoint>
#include <QWidget>

#include "window/painter_device_context.h"

class TGarden;

// The field at the window's top-left corner: shows the garden's last composed frame pixel for
// pixel and reports every mouse press with its point, which is also the field's pixel.
class TFieldView : public QWidget {
    Q_OBJECT

public:
    TFieldView(TGarden& garden, QWidget* parent);

    /// Whether paints show the garden; off until its world exists.
    void SetShowing(bool showing) { showing_ = showing; }

signals:
    /// A press of any button, with any modifiers; the second press of a double click too.
    void Pressed(QPoint point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Press(const QMouseEvent& event);

    TGarden& garden_;
    TPainterDeviceContext dc_;
    bool showing_ = false;
};

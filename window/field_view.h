#pragma once

#include <QPoint>
#include <QWidget>
#include <vector>

#include "app/conversations.h"
#include "app/view_picture.h"
#include "window/painter_device_context.h"

class TGarden;

// The field at the window's top-left corner: shows the garden's last composed frame pixel for
// pixel, or a view's picture of it with the inspected ants marked (app/view_picture.h), and
// reports every mouse press with its point, which is also the field's pixel. The picture is
// drawn at each paint, which the window asks for at most once per refresh of the screen.
class TFieldView : public QWidget {
    Q_OBJECT

public:
    TFieldView(TGarden& garden, QWidget* parent);

    /// Whether paints show the garden; off until its world exists.
    void SetShowing(bool showing) { showing_ = showing; }
    /// What the paints show from now on: the view, drawn from the exchanges in Conversations
    /// (none without), and the inspected ants. In the nature view without an inspected ant they
    /// show the frame itself.
    void Show(TView view, const TConversations* conversations, std::vector<TAntId> inspected);
    TView View() const { return view_; }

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
    TView view_ = TView::Nature;
    const TConversations* conversations_ = nullptr;
    std::vector<TAntId> inspected_;
    TViewPicture picture_;
};

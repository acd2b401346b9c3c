#include "window/field_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <utility>

#include "app/garden.h"

TFieldView::TFieldView(TGarden& garden, QWidget* parent) : QWidget(parent), garden_(garden) {
    // Every paint covers the whole view with the frame, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TFieldView::Show(TView view, const TConversations* conversations,
                      std::vector<TAntId> inspected) {
    view_ = view;
    conversations_ = conversations;
    inspected_ = std::move(inspected);
    update();
}

// The last composed frame again, never a new one, or the view's picture of it. Before the first
// frame has been composed the background stands in for it.
void TFieldView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!showing_) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    dc_.Begin(&painter);
    TMap& map = garden_.World().Map();
    if (!garden_.HasFrame()) {
        dc_.BlockCopy(map.Background().Bitmap());
    } else if (view_ == TView::Nature && inspected_.empty()) {
        map.Present(&dc_);
    } else {
        const TWorld& world = garden_.World();
        dc_.BlockCopy(picture_.Compose(world, view_, conversations_, inspected_).Bitmap());
    }
    dc_.Begin(nullptr);
}

void TFieldView::mousePressEvent(QMouseEvent* event) {
    Press(*event);
}

// Qt delivers the second press of a double click as this event alone.
void TFieldView::mouseDoubleClickEvent(QMouseEvent* event) {
    Press(*event);
}

void TFieldView::Press(const QMouseEvent& event) {
    const QPointF point = event.position();
    emit Pressed(
        QPoint(static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y()))));
}

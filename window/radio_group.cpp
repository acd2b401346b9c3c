#include "window/radio_group.h"

#include <QEvent>
#include <QFontMetrics>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
    for (const QString& text : items) {
        auto* item = new QRadioButton(text, this);
        group_->addButton(item, static_cast<int>(items_.size()));
        items_.push_back(item);
    }
    ArrangeItems();
}

void TRadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < Count()) {
        Item(index)->setChecked(true);
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    ArrangeItems();
}

void TRadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        ArrangeItems();
    }
}

void TRadioGroup::ArrangeItems() {
    if (items_.empty()) {
        return;
    }
    // Below a caption line of the font's height the items share what is left, 5 pixels kept
    // free at the bottom; the remainder of the division is split above and below.
    const int count = Count();
    const int captionHeight = fontMetrics().height();
    const int itemsHeight = height() - captionHeight - 5;
    const int itemHeight = itemsHeight / count;
    const int top = captionHeight + 1 + (itemsHeight % count) / 2;
    const int itemWidth = width() - 10;
    for (int i = 0; i < count; ++i) {
        Item(i)->setGeometry(8, top + i * itemHeight, itemWidth, itemHeight);
    }
}

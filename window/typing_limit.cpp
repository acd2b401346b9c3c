/*
 * Keeps the edit's maxLength at the typing limit, raises it when a longer text is shown, and
 * lowers it again once an edit leaves the text short enough.
 */
#include "window/typing_limit.h"

#include <algorithm>

TTypingLimit::TTypingLimit(QLineEdit& edit, int length)
    : QObject(&edit), edit_(edit), length_(length) {
    edit_.setMaxLength(length_);
    // setText emits no textEdited, so Show never sets off AfterEdit.
    connect(&edit_, &QLineEdit::textEdited, this, &TTypingLimit::AfterEdit);
}

void TTypingLimit::Show(const QString& text) {
    // Widened before setText, which would otherwise cut the text to the old maxLength.
    edit_.setMaxLength(std::max(length_, static_cast<int>(text.size())));
    edit_.setText(text);
}

void TTypingLimit::AfterEdit() {
    if (edit_.text().size() <= length_) {
        edit_.setMaxLength(length_);
    }
}

void ShowWhole(QLineEdit& edit, const QString& text) {
    if (auto* limit = edit.findChild<TTypingLimit*>(QString(), Qt::FindDirectChildrenOnly)) {
        limit->Show(text);
    } else {
        edit.setText(text);
    }
}

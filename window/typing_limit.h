#pragma once

#include <QLineEdit>
#include <QObject>
#include <QString>

// The length limit of a settings field, which holds for typing only: a text that a load or a
// replay puts there is shown whole, however long, and the field's maxLength widens to it until
// the user has cut the text back to the limit.
class TTypingLimit : public QObject {
    Q_OBJECT

public:
    /// Limits typing into Edit (which owns the limit) to Length characters.
    TTypingLimit(QLineEdit& edit, int length);

    /// Shows the text in the field whole.
    void Show(const QString& text);

private:
    void AfterEdit();

    QLineEdit& edit_;
    int length_;
};

/// Shows the text in the field whole, through its typing limit where it has one.
void ShowWhole(QLineEdit& edit, const QString& text);

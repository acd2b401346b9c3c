#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

// Answers the modal dialogs and message boxes that the window opens, one after the other, as a
// user would: each step is given the next one that comes up. A key that opens a dialog returns
// only once the dialog is answered, so the answers are set up before the key is pressed.
class TModalAnswers : public QObject {
public:
    using TStep = std::function<void(QWidget&)>;

    explicit TModalAnswers(std::vector<TStep> steps) : steps_(std::move(steps)) {
        connect(&timer_, &QTimer::timeout, this, &TModalAnswers::Poll);
        timer_.start(5);
    }

    /// Whether every step has had its dialog and no other dialog came up.
    bool Done() const { return next_ == steps_.size() && unexpected_ == 0; }
    /// Stops answering: later dialogs are another's.
    void Stop() { timer_.stop(); }
    /// The texts of the message boxes answered, in order.
    const QStringList& Messages() const { return messages_; }

    /// Types the path into a file dialog and accepts it.
    static TStep Choose(const QString& path) {
        return [path](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            QVERIFY(dialog != nullptr);
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();
        };
    }
    /// Cancels a file dialog.
    static TStep Cancel() {
        return [](QWidget& modal) {
            QVERIFY(qobject_cast<QFileDialog*>(&modal) != nullptr);
            qobject_cast<QDialog*>(&modal)->reject();
        };
    }
    /// Closes a message box with its button.
    static TStep Acknowledge() {
        return [](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            QVERIFY(box != nullptr);
            box->buttons().constFirst()->click();
        };
    }

    /// Closes a message box with the button of that standard role.
    static TStep Click(QMessageBox::StandardButton which) {
        return [which](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            QVERIFY(box != nullptr);
            QVERIFY(box->button(which) != nullptr);
            box->button(which)->click();
        };
    }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || modal == answered_) {
            return;
        }
        answered_ = modal;
        if (next_ == steps_.size()) {
            // One more than expected: closed, so that the test goes on and fails.
            ++unexpected_;
            qWarning("an unexpected dialog: %s", qPrintable(modal->windowTitle()));
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
            return;
        }
        if (const auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages_.append(box->text());
        }
        steps_[next_++](*modal);
    }

    std::vector<TStep> steps_;
    size_t next_ = 0;
    int unexpected_ = 0;
    QPointer<QWidget> answered_;
    QStringList messages_;
    QTimer timer_;
};

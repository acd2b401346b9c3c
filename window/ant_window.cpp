/*
 * Builds one ant's inspector window and keeps its figures current. The constructor lays out a row
 * for each line of AntFigureLines, then a timer calls Refresh, which looks the ant up afresh by
 * its identity and rewrites the value labels. A lookup that finds no ant, or a call of LoseColony,
 * leads to ShowGone, which is final: the timer stops and the last values stay. The garden and the
 * conversations are held by reference, so both must outlive the window.
 */
#include "window/ant_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFont>
#include <QFormLayout>
#include <QVBoxLayout>
#include <optional>

#include "app/ant_figures.h"
#include "app/garden.h"
#include "window/form_look.h"

namespace {

constexpr int RefreshMilliseconds = 250;

} // namespace

TAntWindow::TAntWindow(const TGarden& garden, const TConversations& conversations, TAntId id,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), garden_(garden), conversations_(conversations), id_(id) {
    setObjectName(QStringLiteral("AntWindow%1").arg(id));
    setWindowTitle(QStringLiteral("Wuselgarten – Ameise %1").arg(id));
    // Closing also deletes the window, so a pointer to it kept elsewhere must be dropped when
    // Closed arrives.
    setAttribute(Qt::WA_DeleteOnClose);
    UseFormLook(*this);

    auto* layout = new QVBoxLayout(this);
    status_ =
        new QLabel(QStringLiteral("beobachtet seit Takt %1").arg(garden.World().TickCount()), this);
    status_->setObjectName(QStringLiteral("AntStatus"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    auto* form = new QFormLayout;
    form->setVerticalSpacing(3);
    // The rows' names and number are settled here, from empty figures if the ant is already
    // missing; the values are filled in by the Refresh at the end.
    const std::optional<TAntFigures> figures = InspectAnt(garden.World(), id, conversations);
    for (const auto& [name, value] : AntFigureLines(figures.value_or(TAntFigures{}))) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("AntFigure%1").arg(values_.size()));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        form->addRow(QString::fromStdString(name) + QLatin1Char(':'), label);
        values_.append(label);
    }
    layout->addLayout(form);
    layout->addStretch(1);

    auto* close = new QAction(QStringLiteral("close"), this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);

    timer_ = new QTimer(this);
    timer_->setInterval(RefreshMilliseconds);
    connect(timer_, &QTimer::timeout, this, &TAntWindow::Refresh);
    timer_->start();
    Refresh();
    setMinimumWidth(460);
}

void TAntWindow::Refresh() {
    if (gone_) {
        return;
    }
    const std::optional<TAntFigures> figures = InspectAnt(garden_.World(), id_, conversations_);
    if (!figures) {
        ShowGone(QStringLiteral("Diese Ameise gibt es nicht mehr: die Kolonie ist kleiner "
                                "geworden (bei Takt %1). Zu sehen sind ihre letzten Werte.")
                     .arg(garden_.World().TickCount()));
        return;
    }
    const auto lines = AntFigureLines(*figures);
    for (qsizetype i = 0; i < values_.size() && i < static_cast<qsizetype>(lines.size()); ++i) {
        values_[i]->setText(QString::fromStdString(lines[static_cast<size_t>(i)].second));
    }
}

void TAntWindow::LoseColony() {
    // The first reason stays: an ant already reported as gone is not reported again with another
    // one.
    if (!gone_) {
        ShowGone(QStringLiteral("Diese Ameise gibt es nicht mehr: eine andere Kolonie ist an die "
                                "Stelle ihrer getreten. Zu sehen sind ihre letzten Werte."));
    }
}

void TAntWindow::ShowGone(const QString& reason) {
    // Stopping the timer is not enough, as Refresh can also be called from outside; without the
    // flag an ant of the same identity in a later colony would overwrite the last values.
    gone_ = true;
    timer_->stop();
    status_->setText(reason);
    QFont bold = status_->font();
    bold.setBold(true);
    status_->setFont(bold);
    setWindowTitle(QStringLiteral("Wuselgarten – Ameise %1 (entfernt)").arg(id_));
}

void TAntWindow::closeEvent(QCloseEvent* event) {
    // Emitted before the base class handles the event, while the window is still whole.
    emit Closed(id_);
    QWidget::closeEvent(event);
}

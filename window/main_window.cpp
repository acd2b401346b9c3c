#include "window/main_window.h"

#include "app/ant_figures.h"
#include "app/mouse_tools.h"
#include "app/saved_state.h"
#include "window/form_look.h"
#include "window/typing_limit.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

namespace {

// The client area of the layout, until the first showing sizes the window to the field.
constexpr int LayoutWidth = 814;
constexpr int LayoutHeight = 482;
constexpr int PanelWidth = 208;
// The window's height in the layout included a title bar of this height; a field lower than
// the panel leaves the client area at the layout's height without it.
constexpr int TitleBarAllowance = 23;

QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y, int w, int h,
                  Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment);
    label->setGeometry(x, y, w, h);
    return label;
}

QLineEdit* MakeEdit(const QString& text, int maxLength, QWidget* parent, int x, int y) {
    auto* edit = new QLineEdit(parent);
    if (maxLength > 0) {
        new TTypingLimit(*edit, maxLength);
    }
    edit->setText(text);
    edit->setGeometry(x, y, 41, 22);
    return edit;
}

} // namespace

TMainWindow::TMainWindow(std::optional<std::vector<uint8_t>> background)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      background_(std::move(background)),
      session_(background_ ? TWorldStart{.Background = std::span<const uint8_t>(*background_)}
                           : TWorldStart{}) {
    setObjectName(QStringLiteral("Form1"));
    ShowStateInTitle();
    // Every control takes the window's font.
    UseFormLook(*this);
    setAutoFillBackground(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFixedSize(LayoutWidth, LayoutHeight);

    fieldView_ = new TFieldView(Garden(), this);
    fieldView_->setObjectName(QStringLiteral("FieldView"));
    fieldView_->setGeometry(0, 0, LayoutWidth - PanelWidth, LayoutHeight);
    connect(fieldView_, &TFieldView::Pressed, this, &TMainWindow::OnFieldPressed);

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("P1"));
    panel_->setAutoFillBackground(true);
    panel_->setGeometry(LayoutWidth - PanelWidth, 0, PanelWidth, LayoutHeight);

    toolGroup_ =
        new TRadioGroup(QStringLiteral("Objekte und Aktionen"),
                        {QStringLiteral("Hindernis setzen"), QStringLiteral("Futter festlegen"),
                         QStringLiteral("Eingang bauen"), QStringLiteral("Gefahr auslösen"),
                         QStringLiteral("Objekt entfernen")},
                        panel_);
    toolGroup_->setObjectName(QStringLiteral("RG1"));
    toolGroup_->setGeometry(16, 22, 177, 129);
    toolGroup_->SetItemIndex(0);

    BuildSettingsBox();

    QLabel* taskLabel =
        MakeLabel(QStringLiteral("Aufgabe:\nDen Ameisen sind \nHindernisse, Futterquellen \n"
                                 "und Eingänge zu ihren\nAmeisenbauen zu\nkonstruieren."),
                  panel_, 16, 304, 170, 84, Qt::AlignLeft | Qt::AlignTop);
    taskLabel->setObjectName(QStringLiteral("L2"));

    AddKeys();

    // The idle loop: Qt fires a zero-interval timer each time it has handled the events that
    // were waiting, so ticks follow each other at once while the window stays responsive.
    // At a fixed pace it waits for the next tick's time, which a precise timer keeps to the
    // millisecond.
    idleTimer_ = new QTimer(this);
    idleTimer_->setObjectName(QStringLiteral("AE1"));
    idleTimer_->setInterval(0);
    idleTimer_->setTimerType(Qt::PreciseTimer);
    connect(idleTimer_, &QTimer::timeout, this, &TMainWindow::OnIdle);
}

// The box "Einstellungen": ant count, randomness and speed, each a label with its field, and
// the "Anwenden" button that applies the three.
void TMainWindow::BuildSettingsBox() {
    auto* box = new QGroupBox(QStringLiteral("Einstellungen"), panel_);
    box->setObjectName(QStringLiteral("GB2"));
    box->setGeometry(16, 160, 177, 132);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    MakeLabel(QStringLiteral("Ameisenzahl"), box, 32, 24, 79, 14, right)
        ->setObjectName(QStringLiteral("L1"));
    MakeLabel(QStringLiteral("Zufall"), box, 76, 48, 34, 14, right)
        ->setObjectName(QStringLiteral("L3"));
    MakeLabel(QStringLiteral("Geschwindigkeit"), box, 9, 73, 102, 14, right)
        ->setObjectName(QStringLiteral("L4"));
    antCountEdit_ = MakeEdit(QStringLiteral("2000"), 4, box, 120, 20);
    antCountEdit_->setObjectName(QStringLiteral("Edit1"));
    randomnessEdit_ = MakeEdit(QStringLiteral("0.2"), 0, box, 120, 44);
    randomnessEdit_->setObjectName(QStringLiteral("Edit3"));
    speedEdit_ = MakeEdit(QStringLiteral("1"), 2, box, 120, 68);
    speedEdit_->setObjectName(QStringLiteral("Edit4"));
    auto* applyButton = new QPushButton(QStringLiteral("Anwenden"), box);
    applyButton->setObjectName(QStringLiteral("D1"));
    applyButton->setGeometry(14, 96, 145, 25);
    connect(applyButton, &QPushButton::clicked, this, &TMainWindow::OnApply);
    // Return in any of the three fields applies them as the button does.
    for (QLineEdit* edit : {antCountEdit_, randomnessEdit_, speedEdit_}) {
        connect(edit, &QLineEdit::returnPressed, this, &TMainWindow::OnApply);
    }
}

// One action per row of the key table, each working whichever control has the focus. An edit
// field takes the keys that type into it first, so a space there is a space. The actions belong
// to no menu that is ever shown: the window has no context menu, so no empty one can pop up.
void TMainWindow::AddKeys() {
    for (const TWindowKey& key : Keys()) {
        auto* action = new QAction(QString::fromUtf8(key.Text), this);
        action->setObjectName(QString::fromUtf8(key.ObjectName));
        action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(key.Keys)));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, key.Run);
    }
}

void TMainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) {
        return;
    }
    shown_ = true;
    try {
        OnFirstShow();
    } catch (const std::exception& error) {
        startupError_ = error.what();
        return;
    }
    fieldView_->SetShowing(true);
    Show(session_.RunReplay());
    ShowStateInTitle();
    RunLoop();
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    if (!KeepOrDropFilm()) {
        event->ignore();
        return;
    }
    idleTimer_->stop();
    StopRecording();
    session_.StopFilm();
    if (help_ != nullptr) {
        help_->close();
    }
    if (stats_ != nullptr) {
        stats_->close();
    }
    for (TAntWindow* antWindow : QList<TAntWindow*>(antWindows_)) {
        antWindow->close();
    }
    QWidget::closeEvent(event);
}

// Builds the world, then sizes the client area to hold the field at its top-left corner with
// the panel, at its full height, to its right.
void TMainWindow::OnFirstShow() {
    const bool restored = startGarden_.has_value();
    session_.Start(std::exchange(startGarden_, std::nullopt));
    if (restored) {
        ShowPanelTexts();
    }
    stats_ = std::make_unique<TStatsWindow>(Garden(), this);
    connect(this, &TMainWindow::Ticked, stats_.get(), &TStatsWindow::AfterTick);
    const int fieldWidth = Garden().World().Map().Background().Width();
    const int fieldHeight = Garden().World().Map().Background().Height();
    const int clientHeight = std::max(panel_->height() - TitleBarAllowance, fieldHeight);
    fieldView_->setGeometry(0, 0, fieldWidth, fieldHeight);
    panel_->setGeometry(fieldWidth, 0, panel_->width(), clientHeight);
    setFixedSize(fieldWidth + panel_->width(), clientHeight);
    CentreOnScreen();
}

void TMainWindow::CentreOnScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        return;
    }
    QRect placed(QPoint(0, 0), frameGeometry().size());
    placed.moveCenter(screen->availableGeometry().center());
    move(placed.topLeft());
}

// As fast as possible: one tick each time Qt has handled the waiting events. At a fixed pace:
// the ticks that are due, then a wait for the next; a tick may close the window or pause it.
void TMainWindow::OnIdle() {
    if (!pace_.TicksPerSecond()) {
        RunTick();
        return;
    }
    for (int32_t due = schedule_.TakeDue(TTickSchedule::TClock::now()); due > 0 && Running();
         --due) {
        RunTick();
    }
    if (Running()) {
        idleTimer_->start(std::chrono::ceil<std::chrono::milliseconds>(
            schedule_.UntilNext(TTickSchedule::TClock::now())));
    }
}

// The new frame goes onto the screen once the one there has been shown for a refresh of the
// screen (60 per second): ticks run faster than any screen shows frames, and copying each one
// out would hold the simulation back. A paint shows the newest frame at any time.
void TMainWindow::RunTick() {
    constexpr qint64 refreshMilliseconds = 16;
    // A colony at the largest tick a saved state holds stops there: its save would be refused.
    if (Garden().World().TickCount() >= MaxSavedTick) {
        if (!paused_) {
            OnPause();
        }
        ShowProblem(QStringLiteral("Die Kolonie steht bei Takt %1, dem größten, den ein "
                                   "gespeicherter Zustand hält; sie läuft nicht weiter.")
                        .arg(MaxSavedTick));
        return;
    }
    Show(session_.Tick());
    if (!sinceShown_.isValid() || sinceShown_.elapsed() >= refreshMilliseconds) {
        sinceShown_.start();
        fieldView_->update();
    }
#ifdef WUSEL_WINDOW_BENCH
    tickMeter_.Count();
#endif
    emit Ticked();
}

// As fast as possible the timer fires again and again; at a fixed pace it is started anew for
// every wait, the first tick due at once.
void TMainWindow::RunLoop() {
    if (!Garden().Started() || !Running()) {
        idleTimer_->stop();
        return;
    }
    const std::optional<int32_t> pace = pace_.TicksPerSecond();
    if (pace) {
        schedule_.Start(*pace, TTickSchedule::TClock::now());
    }
    idleTimer_->setSingleShot(pace.has_value());
    idleTimer_->start(0);
}

// While watching, a press picks an ant and changes nothing; otherwise it applies the tool,
// but during a replay the field takes no presses.
void TMainWindow::OnFieldPressed(QPoint point) {
    if (watching_) {
        if (!Garden().Started()) {
            return;
        }
        if (const std::optional<TAntId> ant = NearestAnt(Garden().World(), point.x(), point.y())) {
            Inspect(*ant);
        }
        return;
    }
    if (const std::optional<TTool> tool = ToolOfItem(toolGroup_->ItemIndex())) {
        const TSessionNews news = session_.Press(point.x(), point.y(), *tool);
        if (news.Refused) {
            return;
        }
        Show(news);
    }
    ShowWhilePaused();
}

// The ant count field shows the count in force afterwards. During a replay the fields are not
// applied.
void TMainWindow::OnApply() {
    const TSessionNews news =
        session_.Apply({antCountEdit_->text().toStdString(), randomnessEdit_->text().toStdString(),
                        speedEdit_->text().toStdString()});
    if (news.Refused) {
        return;
    }
    ShowWhole(*antCountEdit_, QString::fromStdString(Garden().PanelTexts().AntCount));
    Show(news);
    ShowWhilePaused();
}

void TMainWindow::OnExit() {
    close();
}

void TMainWindow::OnHelp() {
    if (help_ == nullptr) {
        help_ = new THelpWindow(KeyHelp(), this);
        // Closed, the help hands the keys back to this window.
        connect(help_, &QDialog::finished, this, &QWidget::activateWindow);
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
}

void TMainWindow::OnStats() {
    if (stats_ != nullptr) {
        stats_->Toggle();
    }
}

void TMainWindow::OnView() {
    view_ = NextView(view_);
    ShowView();
    ShowStateInTitle();
}

void TMainWindow::OnWatch() {
    watching_ = !watching_;
    if (watching_) {
        fieldView_->setCursor(Qt::CrossCursor);
    } else {
        fieldView_->unsetCursor();
    }
    ShowStateInTitle();
}

void TMainWindow::Inspect(TAntId id) {
    for (TAntWindow* antWindow : antWindows_) {
        if (antWindow->Id() == id && !antWindow->Gone()) {
            antWindow->raise();
            antWindow->activateWindow();
            return;
        }
    }
    if (conversations_ == nullptr) {
        conversations_ = std::make_unique<TConversations>();
    }
    conversations_->Watch(id);
    auto* antWindow = new TAntWindow(Garden(), *conversations_, id, this);
    connect(antWindow, &TAntWindow::Closed, this, &TMainWindow::OnAntWindowClosed);
    antWindows_.append(antWindow);
    ShowView();
    antWindow->show();
}

void TMainWindow::OnAntWindowClosed(TAntId id) {
    antWindows_.removeIf([id](const TAntWindow* antWindow) { return antWindow->Id() == id; });
    conversations_->Unwatch(id);
    ShowView();
}

void TMainWindow::ShowView() {
    std::vector<TAntId> inspected;
    for (const TAntWindow* antWindow : antWindows_) {
        if (!antWindow->Gone()) {
            inspected.push_back(antWindow->Id());
        }
    }
    const bool needed = view_ == TView::Conversations || !inspected.empty();
    if (needed && conversations_ == nullptr) {
        conversations_ = std::make_unique<TConversations>();
    }
    if (Garden().Started()) {
        Garden().World().SetExchangeObserver(needed ? conversations_.get() : nullptr);
    }
    fieldView_->Show(view_, conversations_.get(), std::move(inspected));
}

// Pausing shows the newest frame, which the refresh may not have shown yet.
void TMainWindow::OnPause() {
    if (!Garden().Started()) {
        return;
    }
    paused_ = !paused_;
    if (paused_) {
        fieldView_->update();
    }
    RunLoop();
    ShowStateInTitle();
}

void TMainWindow::OnStep() {
    if (!Garden().Started() || !paused_) {
        return;
    }
    RunTick();
    fieldView_->update();
}

void TMainWindow::OnSlower() {
    if (Garden().Started() && pace_.Slower()) {
        RunLoop();
        ShowStateInTitle();
    }
}

void TMainWindow::OnFaster() {
    if (Garden().Started() && pace_.Faster()) {
        RunLoop();
        ShowStateInTitle();
    }
}

void TMainWindow::ShowWhilePaused() {
    if (paused_) {
        Garden().ComposeFrame();
        fieldView_->update();
    }
}

// "Wuselgarten" alone in the default state, running as fast as possible; otherwise with the
// view, the watching, the pause, the pace, a recording, a replay and a film: "Wuselgarten –
// Wissen, Beobachten, Pause, 60 Takte/s, Film".
void TMainWindow::ShowStateInTitle() {
    QStringList state;
    if (view_ != TView::Nature) {
        state.append(QString::fromUtf8(ViewTitle(view_).data(),
                                       static_cast<qsizetype>(ViewTitle(view_).size())));
    }
    if (watching_) {
        state.append(QStringLiteral("Beobachten"));
    }
    if (paused_) {
        state.append(QStringLiteral("Pause"));
    }
    if (const std::optional<int32_t> pace = pace_.TicksPerSecond()) {
        state.append(QStringLiteral("%1 Takte/s").arg(*pace));
    }
    if (Recording()) {
        state.append(QStringLiteral("Aufnahme"));
    }
    if (Replaying()) {
        state.append(QStringLiteral("Wiedergabe"));
    }
    if (Filming()) {
        state.append(QStringLiteral("Film"));
    }
    const QString name = QStringLiteral("Wuselgarten");
    setWindowTitle(state.isEmpty() ? name : name + QStringLiteral(" – ") + state.join(", "));
}

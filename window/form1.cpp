#include "window/form1.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeySequence>
#include <QPalette>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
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
        edit->setMaxLength(maxLength);
    }
    edit->setText(text);
    edit->setGeometry(x, y, 41, 22);
    return edit;
}

} // namespace

TForm1::TForm1(std::optional<std::vector<uint8_t>> background)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint),
      background_(std::move(background)) {
    setWindowTitle(QStringLiteral("Wuselgarten"));
    // Every control takes the window's font. Where Verdana is missing, fontconfig substitutes
    // it (DejaVu Sans on Debian), and every text still fits its control.
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(12);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFixedSize(LayoutWidth, LayoutHeight);

    FieldView = new TFieldView(Garden, this);
    FieldView->setGeometry(0, 0, LayoutWidth - PanelWidth, LayoutHeight);
    connect(FieldView, &TFieldView::Pressed, this, &TForm1::FormMouseDown);

    P1 = new QWidget(this);
    P1->setAutoFillBackground(true);
    P1->setGeometry(LayoutWidth - PanelWidth, 0, PanelWidth, LayoutHeight);

    RG1 = new TRadioGroup(QStringLiteral("Objekte und Aktionen"),
                          {QStringLiteral("Hindernis setzen"), QStringLiteral("Futter festlegen"),
                           QStringLiteral("Eingang bauen"), QStringLiteral("Gefahr auslösen"),
                           QStringLiteral("Objekt entfernen")},
                          P1);
    RG1->setGeometry(16, 22, 177, 129);
    RG1->SetItemIndex(0);

    GB2 = new QGroupBox(QStringLiteral("Einstellungen"), P1);
    GB2->setGeometry(16, 160, 177, 132);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    L1 = MakeLabel(QStringLiteral("Ameisenzahl"), GB2, 32, 24, 79, 14, right);
    L3 = MakeLabel(QStringLiteral("Zufall"), GB2, 76, 48, 34, 14, right);
    L4 = MakeLabel(QStringLiteral("Geschwindigkeit"), GB2, 9, 73, 102, 14, right);
    Edit1 = MakeEdit(QStringLiteral("2000"), 4, GB2, 120, 20);
    Edit3 = MakeEdit(QStringLiteral("0.2"), 0, GB2, 120, 44);
    Edit4 = MakeEdit(QStringLiteral("1"), 2, GB2, 120, 68);
    D1 = new QPushButton(QStringLiteral("Anwenden"), GB2);
    D1->setGeometry(14, 96, 145, 25);
    connect(D1, &QPushButton::clicked, this, &TForm1::B1C);

    L2 = MakeLabel(QStringLiteral("Aufgabe:\nDen Ameisen sind \nHindernisse, Futterquellen \n"
                                  "und Eingänge zu ihren\nAmeisenbauen zu\nkonstruieren."),
                   P1, 16, 304, 170, 84, Qt::AlignLeft | Qt::AlignTop);

    // Esc closes the window whichever control has the focus. The item belongs to no menu that
    // is ever shown: the window has no context menu, so no empty one can pop up.
    exit1 = new QAction(QStringLiteral("exit"), this);
    exit1->setShortcut(QKeySequence(Qt::Key_Escape));
    exit1->setShortcutContext(Qt::WindowShortcut);
    addAction(exit1);
    connect(exit1, &QAction::triggered, this, &TForm1::D1C);

    // The idle loop: Qt fires a zero-interval timer each time it has handled the events that
    // were waiting, so ticks follow each other at once while the window stays responsive.
    AE1 = new QTimer(this);
    AE1->setInterval(0);
    connect(AE1, &QTimer::timeout, this, &TForm1::AE1Idle);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) {
        return;
    }
    shown_ = true;
    try {
        FormShow();
    } catch (const std::exception& error) {
        startupError_ = error.what();
        return;
    }
    FieldView->SetShowing(true);
    AE1->start();
}

void TForm1::closeEvent(QCloseEvent* event) {
    AE1->stop();
    QWidget::closeEvent(event);
}

// Builds the world, then sizes the client area to hold the field at its top-left corner with
// the panel, at its full height, to its right.
void TForm1::FormShow() {
    TWorldStart start;
    if (background_) {
        start.Background = std::span<const uint8_t>(*background_);
    }
    Garden.FormShow(start);
    const int fieldWidth = Garden.World().Map().Background().Width();
    const int fieldHeight = Garden.World().Map().Background().Height();
    const int clientHeight = std::max(P1->height() - TitleBarAllowance, fieldHeight);
    FieldView->setGeometry(0, 0, fieldWidth, fieldHeight);
    P1->setGeometry(fieldWidth, 0, P1->width(), clientHeight);
    setFixedSize(fieldWidth + P1->width(), clientHeight);
    CentreOnScreen();
}

void TForm1::CentreOnScreen() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        return;
    }
    QRect placed(QPoint(0, 0), frameGeometry().size());
    placed.moveCenter(screen->availableGeometry().center());
    move(placed.topLeft());
}

// One tick, then the new frame onto the screen once the one there has been shown for a refresh
// of the screen (60 per second): ticks run faster than any screen shows frames, and copying
// each one out would hold the simulation back. A paint shows the newest frame at any time.
void TForm1::AE1Idle() {
    constexpr qint64 refreshMilliseconds = 16;
    Garden.Tick();
    if (!sinceShown_.isValid() || sinceShown_.elapsed() >= refreshMilliseconds) {
        sinceShown_.start();
        FieldView->update();
    }
#ifdef WUSEL_WINDOW_BENCH
    tickMeter_.Count();
#endif
}

void TForm1::FormMouseDown(QPoint point) {
    Garden.MouseDown(point.x(), point.y(), RG1->ItemIndex());
}

void TForm1::B1C() {
    std::string edit1 = Edit1->text().toStdString();
    Garden.ApplySettings(edit1, Edit3->text().toStdString(), Edit4->text().toStdString());
    Edit1->setText(QString::fromStdString(edit1));
}

void TForm1::D1C() {
    close();
}

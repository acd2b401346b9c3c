/*
 * Shows the main window and holds it against fixed expectations: geometry, texts, limits, flags,
 * font, room for text, and how it starts and closes. Controls are looked up by objectName through
 * Child, so those names are part of what the tests rely on. Tests of the finished window take one
 * from ShowFreshWindow; those that need another picture, or a look at the time before the first
 * showing, build TMainWindow themselves. The timer AE1 drives the ticks, so it is stopped where a
 * running world would disturb the checks. Whether text is cut off is decided by drawing it off
 * screen and looking for stray pixels, or by font metrics and size hints.
 */
#include <QAction>
#include <QBuffer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "colony/settings.h"
#include "platform/random.h"
#include "window_fixture.h"

namespace {

// Where a control stands: its objectName, its parent's (null for the window itself) and its
// geometry in the parent.
struct TPlacement {
    const char* Name;
    const char* Parent;
    QRect Geometry;
};

// The widest text a line edit takes: its text, or as many widest digits as it accepts.
QString WidestText(const QLineEdit& edit) {
    // A small limit is taken as a number field to be filled up: a limit of 4 gives "0000", one of
    // 2 gives "00". Edit3 has QLineEdit's large default limit, so the text it shows is measured
    // instead.
    if (edit.maxLength() > 8) {
        return edit.text();
    }
    return QString(edit.maxLength(), QLatin1Char('0'));
}

// The room for text inside a line edit: the style's contents rectangle less the text margins
// and the two pixels QLineEdit keeps on either side.
QSize LineEditTextRoom(const QLineEdit& edit) {
    // initFrom fills in only what all widgets share. The frame's width has to be added by hand, or
    // the style would work out the contents without knowing of the frame.
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    // The 4 is two pixels on the left and two on the right; the height has no such deduction.
    // Contents 37 wide without text margins leave 33.
    return {contents.width() - margins.left() - margins.right() - 4,
            contents.height() - margins.top() - margins.bottom()};
}

// Whether Text, drawn into TextRect with Flags but without clipping, puts ink inside TextRect
// only (and puts some ink there).
bool InkStaysInside(const QFont& font, const QString& text, const QRect& textRect, int flags) {
    // The border around the box catches the ink that runs over. A label of 170 x 84 is drawn into
    // an image of 210 x 124, with its box at (20, 20).
    constexpr int Margin = 20;
    QImage image(textRect.size() + QSize(2 * Margin, 2 * Margin), QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect box(QPoint(Margin, Margin), textRect.size());
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Without TextDontClip the painter would cut the text at the box, and text too long would look
    // as if it fitted.
    painter.drawText(box, flags | Qt::TextDontClip, text);
    painter.end();
    int inkInside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Whatever is not pure white counts as ink, so the pale edge pixels of smoothed
            // letters count too.
            if (image.pixel(x, y) == QColor(Qt::white).rgb()) {
                continue;
            }
            if (!box.contains(x, y)) {
                return false;
            }
            ++inkInside;
        }
    }
    // A box without any ink fails as well; otherwise an empty text or an unusable font would pass
    // as fitting.
    return inkInside > 0;
}

// Only the size of the label's rectangle matters, as InkStaysInside moves it into its own image.
// The alignment decides where excess goes: a right-aligned text too long runs out on the left. No
// wrapping is asked for, so the text breaks only at its own line feeds.
bool LabelTextFits(const QLabel& label) {
    return InkStaysInside(label.font(), label.text(), label.rect(),
                          static_cast<int>(label.alignment()));
}

// The title must fit the room the style gives it inside the box, drawn as the style draws it.
bool GroupBoxTitleFits(const QGroupBox& box) {
    // The style works out the title's rectangle from the text, the alignment and the parts named
    // here, so the option must describe the box completely before the style is asked.
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    // The rectangle is checked first, because the ink test only compares the ink with that
    // rectangle and would not notice one that itself sticks out of the box.
    return box.rect().contains(title) &&
           InkStaysInside(box.font(), box.title(), title,
                          Qt::TextShowMnemonic | Qt::AlignLeft | static_cast<int>(box.alignment()));
}

} // namespace

class TMainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void placesEveryControlAsTheLayoutGivesIt();
    void showsTheTextsAndLimitsOfTheLayout();
    void sizesTheClientAreaToFieldAndPanel();
    void sizesTheClientAreaToOtherPictures_data();
    void sizesTheClientAreaToOtherPictures();
    void isFixedCentredAndWithoutMinimiseOrMaximise();
    void givesEveryControlVerdanaAtTwelvePixels();
    void cutsOffNoText();
    void closesOnEscWhereverTheFocusIs_data();
    void closesOnEscWhereverTheFocusIs();
    void buildsTheWorldOnTheFirstShowingOnly();
    void reportsABrokenPictureAndNeverTicks();
};

void TMainWindowTest::placesEveryControlAsTheLayoutGivesIt() {
    const auto window = ShowFreshWindow();
    // Positions count from the parent's corner: L1 at (32, 24) in GB2 at (16, 160) in P1 at (640,
    // 0) stands at (688, 184) in the window. P1 begins where the field's 640 pixels end.
    const TPlacement placements[] = {
        {"FieldView", nullptr, {0, 0, 640, 479}}, {"P1", nullptr, {640, 0, 208, 479}},
        {"RG1", "P1", {16, 22, 177, 129}},        {"GB2", "P1", {16, 160, 177, 132}},
        {"L1", "GB2", {32, 24, 79, 14}},          {"L3", "GB2", {76, 48, 34, 14}},
        {"L4", "GB2", {9, 73, 102, 14}},          {"Edit1", "GB2", {120, 20, 41, 22}},
        {"Edit3", "GB2", {120, 44, 41, 22}},      {"Edit4", "GB2", {120, 68, 41, 22}},
        {"D1", "GB2", {14, 96, 145, 25}},         {"L2", "P1", {16, 304, 170, 84}},
    };
    for (const TPlacement& placement : placements) {
        const QWidget* widget = Child<QWidget>(*window, placement.Name);
        const QWidget* parent =
            placement.Parent == nullptr ? window.get() : Child<QWidget>(*window, placement.Parent);
        // The parent is checked before the geometry, since the same numbers under another parent
        // would mean another place.
        QVERIFY2(widget->parentWidget() == parent, placement.Name);
        QVERIFY2(widget->geometry() == placement.Geometry, placement.Name);
        QVERIFY2(widget->isVisible(), placement.Name);
    }
    // The five items fill the radio group in one column, top to bottom, inside its frame.
    const TRadioGroup* tools = Child<TRadioGroup>(*window, "RG1");
    for (int i = 0; i < tools->Count(); ++i) {
        const QRect item = tools->Item(i)->geometry();
        QVERIFY(tools->rect().contains(item));
        if (i > 0) {
            // QRect's bottom is the last row inside, top + height - 1, so one more is the row
            // right below: an item from 20 with height 20 has bottom 39 and the next starts at 40.
            // Gaps and overlaps both fail.
            QCOMPARE(item.top(), tools->Item(i - 1)->geometry().bottom() + 1);
        }
    }
}

void TMainWindowTest::showsTheTextsAndLimitsOfTheLayout() {
    const auto window = ShowFreshWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Wuselgarten"));
    const TRadioGroup* tools = Child<TRadioGroup>(*window, "RG1");
    QCOMPARE(tools->title(), QStringLiteral("Objekte und Aktionen"));
    const QStringList items = {"Hindernis setzen", "Futter festlegen", "Eingang bauen",
                               "Gefahr auslösen", "Objekt entfernen"};
    QCOMPARE(tools->Count(), items.size());
    // The order counts, not just the set of texts, and the buttons' own checked state must agree
    // with ItemIndex, which is compared after the loop.
    for (int i = 0; i < tools->Count(); ++i) {
        QCOMPARE(tools->Item(i)->text(), items[i]);
        QCOMPARE(tools->Item(i)->isChecked(), i == 0);
    }
    QCOMPARE(tools->ItemIndex(), 0);
    QCOMPARE(Child<QGroupBox>(*window, "GB2")->title(), QStringLiteral("Einstellungen"));
    QCOMPARE(Child<QLabel>(*window, "L1")->text(), QStringLiteral("Ameisenzahl"));
    QCOMPARE(Child<QLabel>(*window, "L3")->text(), QStringLiteral("Zufall"));
    QCOMPARE(Child<QLabel>(*window, "L4")->text(), QStringLiteral("Geschwindigkeit"));
    for (const char* name : {"L1", "L3", "L4"}) {
        // Tests for the one flag, as the alignment may hold a vertical flag as well.
        QVERIFY2(Child<QLabel>(*window, name)->alignment() & Qt::AlignRight, name);
    }
    QCOMPARE(Child<QLineEdit>(*window, "Edit1")->text(), QStringLiteral("2000"));
    QCOMPARE(Child<QLineEdit>(*window, "Edit3")->text(), QStringLiteral("0.2"));
    QCOMPARE(Child<QLineEdit>(*window, "Edit4")->text(), QStringLiteral("1"));
    QCOMPARE(Child<QLineEdit>(*window, "Edit1")->maxLength(), 4);
    // Compared with a fresh QLineEdit, which says that no limit of its own is set, without writing
    // down Qt's default.
    QCOMPARE(Child<QLineEdit>(*window, "Edit3")->maxLength(), QLineEdit().maxLength());
    QCOMPARE(Child<QLineEdit>(*window, "Edit4")->maxLength(), 2);
    QCOMPARE(Child<QPushButton>(*window, "D1")->text(), QStringLiteral("Anwenden"));
    // Compared character by character: the spaces before some of the line feeds belong to the
    // text.
    QCOMPARE(Child<QLabel>(*window, "L2")->text(),
             QStringLiteral("Aufgabe:\nDen Ameisen sind \nHindernisse, "
                            "Futterquellen \nund Eingänge zu ihren\n"
                            "Ameisenbauen zu\nkonstruieren."));
    const QAction* exitAction = Child<QAction>(*window, "exit1");
    QCOMPARE(exitAction->text(), QStringLiteral("exit"));
    QCOMPARE(exitAction->shortcut(), QKeySequence(Qt::Key_Escape));
    QCOMPARE(window->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(window->palette().color(QPalette::Window), QColor(Qt::white));
    const QWidget* panel = Child<QWidget>(*window, "P1");
    QCOMPARE(panel->palette().color(QPalette::Window), QColor(Qt::white));
    // The white palette alone paints nothing; a plain child widget fills its background only with
    // this switch on.
    QVERIFY(panel->autoFillBackground());
}

void TMainWindowTest::sizesTheClientAreaToFieldAndPanel() {
    const auto window = ShowFreshWindow();
    // The width is the field's 640 plus the panel's 208.
    QCOMPARE(window->size(), QSize(848, 479));
    QCOMPARE(window->Garden().World().Map().Background().Width(), 640);
    QCOMPARE(window->Garden().World().Map().Background().Height(), 479);
    QCOMPARE(Child<TFieldView>(*window, "FieldView")->mapTo(window.get(), QPoint(0, 0)),
             QPoint(0, 0));
    // The sizes above are in logical pixels; only at a ratio of 1 does each pixel of the picture
    // take exactly one on the screen.
    QCOMPARE(window->devicePixelRatio(), 1.0);
}

// The client width is the picture's plus 208: 400 gives 608. The height is the picture's but at
// least 459, so 300 is raised to 459, 459 stays and 600 is kept.
void TMainWindowTest::sizesTheClientAreaToOtherPictures_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("client");
    QTest::newRow("lower than the panel") << QSize(400, 300) << QSize(608, 459);
    QTest::newRow("as low as the panel") << QSize(500, 459) << QSize(708, 459);
    QTest::newRow("higher than the layout") << QSize(640, 600) << QSize(848, 600);
}

// The field keeps the top-left corner; the panel stands to its right at the full client height,
// which a low picture leaves at the layout's height less its title bar.
void TMainWindowTest::sizesTheClientAreaToOtherPictures() {
    QFETCH(QSize, picture);
    QFETCH(QSize, client);
    // The window takes its picture as encoded bytes, so one of the row's size is drawn and written
    // as a JPEG in memory. Its content does not matter, only its size.
    QImage image(picture, QImage::Format_RGB32);
    image.fill(QColor(200, 180, 150));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(image.save(&buffer, "JPEG"));
    TMainWindow window(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
    window.show();
    Child<QTimer>(window, "AE1")->stop();
    // Asked before the sizes, so that a picture that failed to load is reported with its own
    // message and not as a wrong size.
    QVERIFY2(window.StartupError().empty(), window.StartupError().c_str());
    QCOMPARE(window.size(), client);
    QCOMPARE(Child<TFieldView>(window, "FieldView")->geometry(), QRect(QPoint(0, 0), picture));
    QCOMPARE(Child<QWidget>(window, "P1")->geometry(),
             QRect(picture.width(), 0, 208, client.height()));
}

void TMainWindowTest::isFixedCentredAndWithoutMinimiseOrMaximise() {
    const auto window = ShowFreshWindow();
    // Equal smallest and largest sizes are what keeps the window from being resized.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    // The frame, title bar included, is what gets centred, and in the available area, which leaves
    // out room reserved for task bars and the like.
    QCOMPARE(window->frameGeometry().center(), window->screen()->availableGeometry().center());
}

void TMainWindowTest::givesEveryControlVerdanaAtTwelvePixels() {
    // font() tells the family asked for, so the comparisons hold on a machine without Verdana too.
    // What is really drawn comes from QFontInfo, and the test only logs it.
    const auto window = ShowFreshWindow();
    QCOMPARE(window->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(window->font().pixelSize(), 12);
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    // findChildren also goes into the groups. The lower bound keeps the loop from passing because
    // it found next to nothing to look at.
    QVERIFY(controls.size() >= 16);
    for (const QWidget* control : controls) {
        QCOMPARE(control->font().pixelSize(), 12);
        QCOMPARE(control->font().family(), QStringLiteral("Verdana"));
    }
    qInfo("Verdana is drawn with %s", qPrintable(QFontInfo(window->font()).family()));
}

// Four kinds of control, measured in different ways: labels and group titles by their ink, radio
// items by their size hint, which includes the round indicator, and the button and line edits by
// font metrics against the room the style leaves.
void TMainWindowTest::cutsOffNoText() {
    const auto window = ShowFreshWindow();
    for (const char* name : {"L1", "L3", "L4", "L2"}) {
        const QLabel* label = Child<QLabel>(*window, name);
        QVERIFY2(LabelTextFits(*label), qPrintable(label->text()));
    }
    const TRadioGroup* tools = Child<TRadioGroup>(*window, "RG1");
    for (int i = 0; i < tools->Count(); ++i) {
        const QRadioButton* item = tools->Item(i);
        QVERIFY2(item->sizeHint().width() <= item->width(), qPrintable(item->text()));
        QVERIFY2(item->sizeHint().height() <= item->height(), qPrintable(item->text()));
    }
    QVERIFY(GroupBoxTitleFits(*tools));
    QVERIFY(GroupBoxTitleFits(*Child<QGroupBox>(*window, "GB2")));
    const QPushButton* button = Child<QPushButton>(*window, "D1");
    const QStyle& style = *button->style();
    const QFontMetrics buttonMetrics(button->font());
    // The style's margin is counted once for each side, and so is the frame in the height below.
    QVERIFY(buttonMetrics.horizontalAdvance(button->text()) +
                2 * style.pixelMetric(QStyle::PM_ButtonMargin) <=
            button->width());
    QVERIFY(buttonMetrics.height() + 2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth) <=
            button->height());
    for (const char* name : {"Edit1", "Edit3", "Edit4"}) {
        const QLineEdit* edit = Child<QLineEdit>(*window, name);
        const QSize room = LineEditTextRoom(*edit);
        const QFontMetrics metrics(edit->font());
        // Measures the fullest content and not the present one: Edit4 shows "1" but must have room
        // for "00".
        QVERIFY2(metrics.horizontalAdvance(WidestText(*edit)) <= room.width(),
                 qPrintable(edit->text()));
        QVERIFY2(metrics.height() <= room.height(), qPrintable(edit->text()));
    }
}

// A row can hold only an index, because the controls do not exist until the test builds its
// window. The numbers follow the order of the array there, so both must change together.
void TMainWindowTest::closesOnEscWhereverTheFocusIs_data() {
    QTest::addColumn<int>("control");
    QTest::newRow("Edit1") << 0;
    QTest::newRow("Edit4") << 1;
    QTest::newRow("radio group") << 2;
    QTest::newRow("Anwenden") << 3;
}

void TMainWindowTest::closesOnEscWhereverTheFocusIs() {
    QFETCH(int, control);
    const auto window = ShowFreshWindow();
    window->activateWindow();
    // Keyboard focus needs an active window; without this wait the check of focusWidget could run
    // too early and find none.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QWidget* const controls[] = {
        Child<QLineEdit>(*window, "Edit1"), Child<QLineEdit>(*window, "Edit4"),
        Child<TRadioGroup>(*window, "RG1")->Item(0), Child<QPushButton>(*window, "D1")};
    QWidget* focused = controls[control];
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);
    // The key goes to the focused control and not to the window, so a control that kept Esc for
    // itself would make the test fail.
    QTest::keyClick(focused, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

void TMainWindowTest::buildsTheWorldOnTheFirstShowingOnly() {
    TMainWindow window;
    // Constructing alone must start neither world nor timer. The events are processed to bring out
    // a start that was merely queued.
    QVERIFY(!window.Garden().Started());
    QCoreApplication::processEvents();
    QVERIFY(!Child<QTimer>(window, "AE1")->isActive());

    window.show();
    // No events run between show() and this check, so the world must be built within the showing
    // itself. Its 2000 ants match the text Edit1 starts with.
    QVERIFY(window.Garden().Started());
    QCOMPARE(window.Garden().World().Colony().Ants.size(), size_t{2000});
    QVERIFY(Child<QTimer>(window, "AE1")->isActive());
    // Keeps the event loop running until the timer has ticked at least once, or fails after Qt's
    // time limit.
    QTRY_VERIFY(window.Garden().World().TickCount() > 0);

    Child<QTimer>(window, "AE1")->stop();
    // The address is kept to recognise the world after hiding and showing again. The timer was
    // stopped just before, so if it ran afterwards, the second showing would have started it.
    const TWorld* world = &window.Garden().World();
    window.hide();
    window.show();
    QCOMPARE(&window.Garden().World(), world);
    QCOMPARE(window.Garden().World().Colony().Ants.size(), size_t{2000});
    QVERIFY(!Child<QTimer>(window, "AE1")->isActive());
}

void TMainWindowTest::reportsABrokenPictureAndNeverTicks() {
    TMainWindow window(std::vector<uint8_t>{0xFF, 0xD8, 0x00, 0x01});
    window.show();
    // A picture that cannot be read does not stop show() from returning; it leaves its reason in
    // StartupError.
    QVERIFY(!window.StartupError().empty());
    QVERIFY(!Child<QTimer>(window, "AE1")->isActive());
    QCoreApplication::processEvents();
    QVERIFY(!window.Garden().Started());
    // Grabbing makes the window paint itself, which has to work without a world to draw.
    QVERIFY(!window.grab().isNull());
    // The window stays usable without a world: the button, presses with every tool and Esc
    // do nothing but close it in the end.
    QTest::mouseClick(Child<QPushButton>(window, "D1"), Qt::LeftButton);
    const TRadioGroup* tools = Child<TRadioGroup>(window, "RG1");
    // Each tool is chosen by a click on its item and then used on the field at (300, 200), so
    // every tool's press meets a garden that was never started.
    for (int tool = 0; tool < tools->Count(); ++tool) {
        QTest::mouseClick(tools->Item(tool), Qt::LeftButton);
        QTest::mouseClick(Child<TFieldView>(window, "FieldView"), Qt::LeftButton, {},
                          QPoint(300, 200));
    }
    QCOMPARE(Child<QLineEdit>(window, "Edit1")->text(), QStringLiteral("2000"));
    QVERIFY(!window.Garden().Started());
    QVERIFY(!window.grab().isNull());
}

WINDOW_TEST(TMainWindowTest);

#include "main_window_test.moc"

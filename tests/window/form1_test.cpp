#include <QBuffer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <functional>

#include "colony/settings.h"
#include "platform/random.h"
#include "window_fixture.h"

namespace {

struct TPlacement {
    const char* Name;
    std::function<QWidget*(TForm1&)> Widget;
    std::function<QWidget*(TForm1&)> Parent;
    QRect Geometry;
};

QWidget* Panel(TForm1& form) {
    return form.P1;
}
QWidget* SettingsBox(TForm1& form) {
    return form.GB2;
}

// The widest text a line edit takes: its text, or as many widest digits as it accepts.
QString WidestText(const QLineEdit& edit) {
    if (edit.maxLength() > 8) {
        return edit.text();
    }
    return QString(edit.maxLength(), QLatin1Char('0'));
}

// The room for text inside a line edit: the style's contents rectangle less the text margins
// and the two pixels QLineEdit keeps on either side.
QSize LineEditTextRoom(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QRect contents =
        edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    const QMargins margins = edit.textMargins();
    return {contents.width() - margins.left() - margins.right() - 4,
            contents.height() - margins.top() - margins.bottom()};
}

// Whether Text, drawn into TextRect with Flags but without clipping, puts ink inside TextRect
// only (and puts some ink there).
bool InkStaysInside(const QFont& font, const QString& text, const QRect& textRect, int flags) {
    constexpr int Margin = 20;
    QImage image(textRect.size() + QSize(2 * Margin, 2 * Margin), QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRect box(QPoint(Margin, Margin), textRect.size());
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, flags | Qt::TextDontClip, text);
    painter.end();
    int inkInside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == QColor(Qt::white).rgb()) {
                continue;
            }
            if (!box.contains(x, y)) {
                return false;
            }
            ++inkInside;
        }
    }
    return inkInside > 0;
}

bool LabelTextFits(const QLabel& label) {
    return InkStaysInside(label.font(), label.text(), label.rect(),
                          static_cast<int>(label.alignment()));
}

// The title must fit the room the style gives it inside the box, drawn as the style draws it.
bool GroupBoxTitleFits(const QGroupBox& box) {
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.text = box.title();
    option.textAlignment = box.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title =
        box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    return box.rect().contains(title) &&
           InkStaysInside(box.font(), box.title(), title,
                          Qt::TextShowMnemonic | Qt::AlignLeft | static_cast<int>(box.alignment()));
}

} // namespace

class TForm1Test : public QObject {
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

void TForm1Test::placesEveryControlAsTheLayoutGivesIt() {
    const auto form = ShowFreshWindow();
    const auto self = [](TForm1& f) -> QWidget* { return &f; };
    const std::vector<TPlacement> placements = {
        {"FieldView", [](TForm1& f) { return f.FieldView; }, self, {0, 0, 640, 479}},
        {"P1", Panel, self, {640, 0, 208, 479}},
        {"RG1", [](TForm1& f) { return f.RG1; }, Panel, {16, 22, 177, 129}},
        {"GB2", SettingsBox, Panel, {16, 160, 177, 132}},
        {"L1", [](TForm1& f) { return f.L1; }, SettingsBox, {32, 24, 79, 14}},
        {"L3", [](TForm1& f) { return f.L3; }, SettingsBox, {76, 48, 34, 14}},
        {"L4", [](TForm1& f) { return f.L4; }, SettingsBox, {9, 73, 102, 14}},
        {"Edit1", [](TForm1& f) { return f.Edit1; }, SettingsBox, {120, 20, 41, 22}},
        {"Edit3", [](TForm1& f) { return f.Edit3; }, SettingsBox, {120, 44, 41, 22}},
        {"Edit4", [](TForm1& f) { return f.Edit4; }, SettingsBox, {120, 68, 41, 22}},
        {"D1", [](TForm1& f) { return f.D1; }, SettingsBox, {14, 96, 145, 25}},
        {"L2", [](TForm1& f) { return f.L2; }, Panel, {16, 304, 170, 84}},
    };
    for (const TPlacement& placement : placements) {
        QWidget* widget = placement.Widget(*form);
        QVERIFY2(widget->parentWidget() == placement.Parent(*form), placement.Name);
        QVERIFY2(widget->geometry() == placement.Geometry, placement.Name);
        QVERIFY2(widget->isVisible(), placement.Name);
    }
    // The five items fill the radio group in one column, top to bottom, inside its frame.
    for (int i = 0; i < form->RG1->Count(); ++i) {
        const QRect item = form->RG1->Item(i)->geometry();
        QVERIFY(form->RG1->rect().contains(item));
        if (i > 0) {
            QCOMPARE(item.top(), form->RG1->Item(i - 1)->geometry().bottom() + 1);
        }
    }
}

void TForm1Test::showsTheTextsAndLimitsOfTheLayout() {
    const auto form = ShowFreshWindow();
    QCOMPARE(form->windowTitle(), QStringLiteral("Wuselgarten"));
    QCOMPARE(form->RG1->title(), QStringLiteral("Objekte und Aktionen"));
    const QStringList items = {"Hindernis setzen", "Futter festlegen", "Eingang bauen",
                               "Gefahr auslösen", "Objekt entfernen"};
    QCOMPARE(form->RG1->Count(), items.size());
    for (int i = 0; i < form->RG1->Count(); ++i) {
        QCOMPARE(form->RG1->Item(i)->text(), items[i]);
        QCOMPARE(form->RG1->Item(i)->isChecked(), i == 0);
    }
    QCOMPARE(form->RG1->ItemIndex(), 0);
    QCOMPARE(form->GB2->title(), QStringLiteral("Einstellungen"));
    QCOMPARE(form->L1->text(), QStringLiteral("Ameisenzahl"));
    QCOMPARE(form->L3->text(), QStringLiteral("Zufall"));
    QCOMPARE(form->L4->text(), QStringLiteral("Geschwindigkeit"));
    for (const QLabel* label : {form->L1, form->L3, form->L4}) {
        QVERIFY(label->alignment() & Qt::AlignRight);
    }
    QCOMPARE(form->Edit1->text(), QStringLiteral("2000"));
    QCOMPARE(form->Edit3->text(), QStringLiteral("0.2"));
    QCOMPARE(form->Edit4->text(), QStringLiteral("1"));
    QCOMPARE(form->Edit1->maxLength(), 4);
    QCOMPARE(form->Edit3->maxLength(), QLineEdit().maxLength());
    QCOMPARE(form->Edit4->maxLength(), 2);
    QCOMPARE(form->D1->text(), QStringLiteral("Anwenden"));
    QCOMPARE(form->L2->text(), QStringLiteral("Aufgabe:\nDen Ameisen sind \nHindernisse, "
                                              "Futterquellen \nund Eingänge zu ihren\n"
                                              "Ameisenbauen zu\nkonstruieren."));
    QCOMPARE(form->exit1->text(), QStringLiteral("exit"));
    QCOMPARE(form->exit1->shortcut(), QKeySequence(Qt::Key_Escape));
    QCOMPARE(form->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(form->P1->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(form->P1->autoFillBackground());
}

void TForm1Test::sizesTheClientAreaToFieldAndPanel() {
    const auto form = ShowFreshWindow();
    QCOMPARE(form->size(), QSize(848, 479));
    QCOMPARE(form->Garden.World().Map().Background().Width(), 640);
    QCOMPARE(form->Garden.World().Map().Background().Height(), 479);
    QCOMPARE(form->FieldView->mapTo(form.get(), QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(form->devicePixelRatio(), 1.0);
}

void TForm1Test::sizesTheClientAreaToOtherPictures_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("client");
    QTest::newRow("lower than the panel") << QSize(400, 300) << QSize(608, 459);
    QTest::newRow("as low as the panel") << QSize(500, 459) << QSize(708, 459);
    QTest::newRow("higher than the layout") << QSize(640, 600) << QSize(848, 600);
}

// The field keeps the top-left corner; the panel stands to its right at the full client height,
// which a low picture leaves at the layout's height less its title bar.
void TForm1Test::sizesTheClientAreaToOtherPictures() {
    QFETCH(QSize, picture);
    QFETCH(QSize, client);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(QColor(200, 180, 150));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(image.save(&buffer, "JPEG"));
    TForm1 form(std::vector<uint8_t>(jpeg.begin(), jpeg.end()));
    form.show();
    form.AE1->stop();
    QVERIFY2(form.StartupError().empty(), form.StartupError().c_str());
    QCOMPARE(form.size(), client);
    QCOMPARE(form.FieldView->geometry(), QRect(QPoint(0, 0), picture));
    QCOMPARE(form.P1->geometry(), QRect(picture.width(), 0, 208, client.height()));
}

void TForm1Test::isFixedCentredAndWithoutMinimiseOrMaximise() {
    const auto form = ShowFreshWindow();
    QCOMPARE(form->minimumSize(), form->maximumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QCOMPARE(form->frameGeometry().center(), form->screen()->availableGeometry().center());
}

void TForm1Test::givesEveryControlVerdanaAtTwelvePixels() {
    const auto form = ShowFreshWindow();
    QCOMPARE(form->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(form->font().pixelSize(), 12);
    const QList<QWidget*> controls = form->findChildren<QWidget*>();
    QVERIFY(controls.size() >= 16);
    for (const QWidget* control : controls) {
        QCOMPARE(control->font().pixelSize(), 12);
        QCOMPARE(control->font().family(), QStringLiteral("Verdana"));
    }
    qInfo("Verdana is drawn with %s", qPrintable(QFontInfo(form->font()).family()));
}

void TForm1Test::cutsOffNoText() {
    const auto form = ShowFreshWindow();
    for (const QLabel* label : {form->L1, form->L3, form->L4, form->L2}) {
        QVERIFY2(LabelTextFits(*label), qPrintable(label->text()));
    }
    for (int i = 0; i < form->RG1->Count(); ++i) {
        const QRadioButton* item = form->RG1->Item(i);
        QVERIFY2(item->sizeHint().width() <= item->width(), qPrintable(item->text()));
        QVERIFY2(item->sizeHint().height() <= item->height(), qPrintable(item->text()));
    }
    QVERIFY(GroupBoxTitleFits(*form->RG1));
    QVERIFY(GroupBoxTitleFits(*form->GB2));
    const QStyle& style = *form->D1->style();
    const QFontMetrics buttonMetrics(form->D1->font());
    QVERIFY(buttonMetrics.horizontalAdvance(form->D1->text()) +
                2 * style.pixelMetric(QStyle::PM_ButtonMargin) <=
            form->D1->width());
    QVERIFY(buttonMetrics.height() + 2 * style.pixelMetric(QStyle::PM_DefaultFrameWidth) <=
            form->D1->height());
    for (const QLineEdit* edit : {form->Edit1, form->Edit3, form->Edit4}) {
        const QSize room = LineEditTextRoom(*edit);
        const QFontMetrics metrics(edit->font());
        QVERIFY2(metrics.horizontalAdvance(WidestText(*edit)) <= room.width(),
                 qPrintable(edit->text()));
        QVERIFY2(metrics.height() <= room.height(), qPrintable(edit->text()));
    }
}

void TForm1Test::closesOnEscWhereverTheFocusIs_data() {
    QTest::addColumn<int>("control");
    QTest::newRow("Edit1") << 0;
    QTest::newRow("Edit4") << 1;
    QTest::newRow("radio group") << 2;
    QTest::newRow("Anwenden") << 3;
}

void TForm1Test::closesOnEscWhereverTheFocusIs() {
    QFETCH(int, control);
    const auto form = ShowFreshWindow();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QWidget* const controls[] = {form->Edit1, form->Edit4, form->RG1->Item(0), form->D1};
    QWidget* focused = controls[control];
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);
    QTest::keyClick(focused, Qt::Key_Escape);
    QVERIFY(!form->isVisible());
}

void TForm1Test::buildsTheWorldOnTheFirstShowingOnly() {
    TForm1 form;
    QVERIFY(!form.Garden.Started());
    QCoreApplication::processEvents();
    QVERIFY(!form.AE1->isActive());

    form.show();
    QVERIFY(form.Garden.Started());
    QCOMPARE(form.Garden.World().Colony().Ants.size(), size_t{2000});
    QVERIFY(form.AE1->isActive());
    QTRY_VERIFY(form.Garden.World().TickCount() > 0);

    form.AE1->stop();
    const TWorld* world = &form.Garden.World();
    form.hide();
    form.show();
    QCOMPARE(&form.Garden.World(), world);
    QCOMPARE(form.Garden.World().Colony().Ants.size(), size_t{2000});
    QVERIFY(!form.AE1->isActive());
}

void TForm1Test::reportsABrokenPictureAndNeverTicks() {
    TForm1 form(std::vector<uint8_t>{0xFF, 0xD8, 0x00, 0x01});
    form.show();
    QVERIFY(!form.StartupError().empty());
    QVERIFY(!form.AE1->isActive());
    QCoreApplication::processEvents();
    QVERIFY(!form.Garden.Started());
    QVERIFY(!form.grab().isNull());
    // The window stays usable without a world: the button, presses with every tool and Esc
    // do nothing but close it in the end.
    QTest::mouseClick(form.D1, Qt::LeftButton);
    for (int tool = 0; tool < form.RG1->Count(); ++tool) {
        QTest::mouseClick(form.RG1->Item(tool), Qt::LeftButton);
        QTest::mouseClick(form.FieldView, Qt::LeftButton, {}, QPoint(300, 200));
    }
    QCOMPARE(form.Edit1->text(), QStringLiteral("2000"));
    QVERIFY(!form.Garden.Started());
    QVERIFY(!form.grab().isNull());
}

WINDOW_TEST(TForm1Test);

#include "form1_test.moc"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "window/screenshot.h"
#include "window_fixture.h"

class TScreenshotTest : public QObject {
    Q_OBJECT

private slots:
    void picturesTheWindowAfterItsTicksAndCloses();
    void reportsAPictureItCannotWrite();
    void reportsAWindowClosedBeforeThePicture();
};

void TScreenshotTest::picturesTheWindowAfterItsTicksAndCloses() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fenster.png"));
    const auto form = ShowFreshWindow();
    const TWindowShot shot(*form, path.toStdString(), 3);
    form->AE1->start();
    QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
    QCOMPARE(form->Garden.World().TickCount(), uint64_t{3});
    QCOMPARE(shot.Error(), std::string());
    const QImage picture(path);
    QCOMPARE(picture.size(), form->size());
    // The window as it is drawn now, after its last tick: the field and the panel.
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
             form->grab().toImage().convertToFormat(QImage::Format_RGB32));
    // Its field is the frame of the last tick, pixel for pixel.
    const TDrawing& frame = form->Garden.World().Map().Frame();
    QCOMPARE(form->FieldView->geometry(), QRect(0, 0, frame.Width(), frame.Height()));
    int differing = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            differing += (picture.pixel(x, y) & 0xFFFFFFu) != frame.GetPixel(x, y) ? 1 : 0;
        }
    }
    QCOMPARE(differing, 0);
}

void TScreenshotTest::reportsAPictureItCannotWrite() {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("fehlt/fenster.png")).toStdString();
    const auto form = ShowFreshWindow();
    const TWindowShot shot(*form, path, 1);
    form->AE1->start();
    QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 20000);
    QCOMPARE(shot.Error(), "das Bild lässt sich nicht schreiben: " + path);
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
}

void TScreenshotTest::reportsAWindowClosedBeforeThePicture() {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("fenster.png")).toStdString();
    const auto form = ShowFreshWindow();
    const TWindowShot shot(*form, path, 1000);
    form->AE1->start();
    QTRY_VERIFY(form->Garden.World().TickCount() >= 2);
    form->close();
    QCOMPARE(shot.Error(), std::string("das Fenster wurde vor dem Bild geschlossen"));
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
}

WINDOW_TEST(TScreenshotTest);

#include "screenshot_test.moc"

/*
 * Attaches a TWindowShot to a freshly shown window, lets the window's timer run and looks at what
 * the shot leaves behind: a picture file, an error text, a closed window. The shot is built before
 * the test starts the timer, and its error is read once the window has closed, since the outcome
 * is settled by then. Three endings are played through: the picture is written, its file cannot be
 * written, or the window closes too early.
 */
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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
    const auto window = ShowFreshWindow();
    const TWindowShot shot(*window, path.toStdString(), 3);
    Child<QTimer>(*window, "AE1")->start();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
    // Exactly three ticks show that the window closed with its picture and did not tick on.
    QCOMPARE(window->Garden().World().TickCount(), uint64_t{3});
    QCOMPARE(shot.Error(), std::string());
    const QImage picture(path);
    QCOMPARE(picture.size(), window->size());
    // The window as it is drawn now, after its last tick: the field and the panel.
    QCOMPARE(picture.convertToFormat(QImage::Format_RGB32),
             window->grab().toImage().convertToFormat(QImage::Format_RGB32));
    // Its field is the frame of the last tick, pixel for pixel.
    const TDrawing& frame = window->Garden().World().Map().Frame();
    QCOMPARE(Child<TFieldView>(*window, "FieldView")->geometry(),
             QRect(0, 0, frame.Width(), frame.Height()));
    int differing = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            // The mask drops the alpha byte, which the frame's value does not carry: 0xFF336699
            // becomes 0x336699.
            differing += (picture.pixel(x, y) & 0xFFFFFFu) != frame.GetPixel(x, y) ? 1 : 0;
        }
    }
    QCOMPARE(differing, 0);
}

void TScreenshotTest::reportsAPictureItCannotWrite() {
    QTemporaryDir dir;
    // The subfolder is not created, so writing fails although the temporary directory itself
    // exists.
    const std::string path = dir.filePath(QStringLiteral("fehlt/fenster.png")).toStdString();
    const auto window = ShowFreshWindow();
    const TWindowShot shot(*window, path, 1);
    Child<QTimer>(*window, "AE1")->start();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 20000);
    QCOMPARE(shot.Error(),
             "das Bild lässt sich nicht schreiben: " + path + ": die Datei oder der Ordner fehlt");
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
}

void TScreenshotTest::reportsAWindowClosedBeforeThePicture() {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("fenster.png")).toStdString();
    const auto window = ShowFreshWindow();
    // A thousand ticks are far more than the two waited for below, so close() comes before the
    // picture.
    const TWindowShot shot(*window, path, 1000);
    Child<QTimer>(*window, "AE1")->start();
    QTRY_VERIFY(window->Garden().World().TickCount() >= 2);
    window->close();
    QCOMPARE(shot.Error(), std::string("das Fenster wurde vor dem Bild geschlossen"));
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
}

WINDOW_TEST(TScreenshotTest);

#include "screenshot_test.moc"

/*
 * Types texts into the three settings fields of a shown window, clicks the button and compares the
 * settings taken and the texts then shown with a table of cases. A second test brings texts in
 * through a replay and a loaded state, where the fields' length limits must not cut them. Both
 * work on the window's own garden, so they cover the way from the keys to the colony and back to
 * the fields.
 */
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <string>

#include "app/saved_state.h"
#include "colony/settings.h"
#include "platform/random.h"
#include "window_fixture.h"

namespace {

// Types Text into the field the way a user does, key by key, after emptying it.
void TypeInto(QLineEdit* edit, const QString& text) {
    // clear() empties the field whatever its limit; the keys after it are held to the limit one by
    // one, so surplus characters are dropped as they are typed. An empty text leaves the field
    // empty.
    edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace

class TSettingsFormTest : public QObject {
    Q_OBJECT

private slots:
    void anwendenAppliesTheThreeFields_data();
    void anwendenAppliesTheThreeFields();
    void textsOfAReplayOrALoadAreShownWhole();
};

// The values of a row must follow the order of the columns: three typed texts, then the ants, the
// two texts shown and the two numbers taken. The randomness has no column for its shown text
// because that field stays as typed in these rows.
void TSettingsFormTest::anwendenAppliesTheThreeFields_data() {
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("randomness");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<int>("ants");
    QTest::addColumn<QString>("countShown");
    QTest::addColumn<QString>("speedShown");
    QTest::addColumn<float>("randomnessTaken");
    QTest::addColumn<float>("speedTaken");

    QTest::newRow("unchanged") << "2000"
                               << "0.2"
                               << "1" << 2000 << "2000"
                               << "1" << 0.2f << 1.0f;
    // A count that cannot be read becomes the lowest one, 50, and the field is rewritten to match.
    QTest::newRow("empty count") << ""
                                 << "0.2"
                                 << "1" << 50 << "50"
                                 << "1" << 0.2f << 1.0f;
    // The upper end is 5000, again written back to the field.
    QTest::newRow("four nines") << "9999"
                                << "0.2"
                                << "1" << 5000 << "5000"
                                << "1" << 0.2f << 1.0f;
    QTest::newRow("typing stops after four characters") << "123456"
                                                        << "0.2"
                                                        << "1" << 1234 << "1234"
                                                        << "1" << 0.2f << 1.0f;
    // "-300" just fits into the four characters, so the whole number arrives and is raised to 50.
    QTest::newRow("negative count") << "-300"
                                    << "0.2"
                                    << "1" << 50 << "50"
                                    << "1" << 0.2f << 1.0f;
    // The dollar sign marks a hexadecimal number: 15 * 256 + 15 * 16 + 15 = 4095, shown in decimal
    // afterwards.
    QTest::newRow("dollar hexadecimal") << "$FFF"
                                        << "0.2"
                                        << "1" << 4095 << "4095"
                                        << "1" << 0.2f << 1.0f;
    QTest::newRow("leading zeros dropped") << "0100"
                                           << "0.2"
                                           << "1" << 100 << "100"
                                           << "1" << 0.2f << 1.0f;
    QTest::newRow("twelve and a letter") << "12a"
                                         << "0.2"
                                         << "1" << 50 << "50"
                                         << "1" << 0.2f << 1.0f;
    // The comma is no decimal sign here: "0,5" gives 0 and "1,5" in the next row gives 1, while
    // the field keeps the text.
    QTest::newRow("randomness with a comma") << "2000"
                                             << "0,5"
                                             << "1" << 2000 << "2000"
                                             << "1" << 0.0f << 1.0f;
    QTest::newRow("one comma five") << "2000"
                                    << "1,5"
                                    << "1" << 2000 << "2000"
                                    << "1" << 1.0f << 1.0f;
    QTest::newRow("trailing space runs the digits together") << "2000"
                                                             << "0.2 "
                                                             << "1" << 2000 << "2000"
                                                             << "1" << 2.0f << 1.0f;
    // Unlike the count and the speed, the randomness is not held to a range at this end.
    QTest::newRow("negative randomness taken as it is") << "2000"
                                                        << "-0.75"
                                                        << "1" << 2000 << "2000"
                                                        << "1" << -0.75f << 1.0f;
    // 1e40 is beyond the largest float, about 3.4e38. The old 0.2 stays, and the speed after it is
    // still taken.
    QTest::newRow("randomness too large, speed still applied") << "2000"
                                                               << "1e40"
                                                               << "5" << 2000 << "2000"
                                                               << "5" << 0.2f << 5.0f;
    // Zero and negative speeds give 1, yet the field keeps what was typed; the count's field is
    // rewritten, this one is not.
    QTest::newRow("speed zero") << "2000"
                                << "0.2"
                                << "0" << 2000 << "2000"
                                << "0" << 0.2f << 1.0f;
    QTest::newRow("speed minus five") << "2000"
                                      << "0.2"
                                      << "-5" << 2000 << "2000"
                                      << "-5" << 0.2f << 1.0f;
    // The speed is capped at 10, and the field goes on showing "99".
    QTest::newRow("speed 99") << "2000"
                              << "0.2"
                              << "99" << 2000 << "2000"
                              << "99" << 0.2f << 10.0f;
    // Fractions below 1 are taken as they are, so the speed 1 for zero is a replacement and not a
    // lower limit.
    QTest::newRow("speed point five") << "2000"
                                      << "0.2"
                                      << ".5" << 2000 << "2000"
                                      << ".5" << 0.2f << 0.5f;
    // The field keeps "12" of "123", which is still above the cap of 10.
    QTest::newRow("typing stops after two characters") << "2000"
                                                       << "0.2"
                                                       << "123" << 2000 << "2000"
                                                       << "12" << 0.2f << 10.0f;
}

void TSettingsFormTest::anwendenAppliesTheThreeFields() {
    QFETCH(QString, count);
    QFETCH(QString, randomness);
    QFETCH(QString, speed);
    QFETCH(int, ants);
    QFETCH(QString, countShown);
    QFETCH(QString, speedShown);
    QFETCH(float, randomnessTaken);
    QFETCH(float, speedTaken);

    const auto window = ShowFreshWindow();
    TypeInto(Child<QLineEdit>(*window, "Edit1"), count);
    TypeInto(Child<QLineEdit>(*window, "Edit3"), randomness);
    TypeInto(Child<QLineEdit>(*window, "Edit4"), speed);
    // Seed and first ant are noted before the click, to be compared with what is there afterwards.
    const uint32_t seed = window->Garden().World().Generator().RandSeed();
    const THormiguita* firstAnt = window->Garden().World().Colony().Ants.front().get();
    QTest::mouseClick(Child<QPushButton>(*window, "D1"), Qt::LeftButton);

    QCOMPARE(Child<QLineEdit>(*window, "Edit1")->text(), countShown);
    QCOMPARE(Child<QLineEdit>(*window, "Edit3")->text(), randomness);
    QCOMPARE(Child<QLineEdit>(*window, "Edit4")->text(), speedShown);
    QCOMPARE(window->Garden().World().Colony().Ants.size(), size_t(ants));
    // Compared with == because QCOMPARE allows floats a small difference, and these values must be
    // exact.
    QVERIFY2(window->Garden().World().Settings().Randomness == randomnessTaken,
             qPrintable(QString::number(window->Garden().World().Settings().Randomness)));
    QVERIFY2(window->Garden().World().Settings().Speed == speedTaken,
             qPrintable(QString::number(window->Garden().World().Settings().Speed)));
    // The colony is changed in place: the first ant is the same object even when 2000 ants shrink
    // to 50 or grow to 5000.
    QCOMPARE(window->Garden().World().Colony().Ants.front().get(), firstAnt);
    // A fresh window has 2000 ants, so in these rows none is added or removed and applying the
    // settings may not draw a random number.
    if (ants == 2000) {
        QCOMPARE(window->Garden().World().Generator().RandSeed(), seed);
    }
}

// The fields' limits (4 characters for the ant count, 2 for the speed) hold for typing only: a
// replay's apply "4500" "0.2" "1.5" shows its speed whole, and "Anwenden" without a change keeps
// the speed at 1.5; a loaded state's "1000000000" is shown whole too.
void TSettingsFormTest::textsOfAReplayOrALoadAreShownWhole() {
    QTemporaryDir dir;
    const QString scenario = dir.filePath(QStringLiteral("apply.txt"));
    {
        QFile file(scenario);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // With no tick in the scenario, the replay is already over when StartReplay returns, so
        // the button works again at once.
        file.write("apply \"4500\" \"0.2\" \"1.5\"\n");
    }
    const auto window = ShowFreshWindow();
    QVERIFY(window->StartReplay(scenario));
    QVERIFY(!window->Replaying());
    auto* speed = Child<QLineEdit>(*window, "Edit4");
    QCOMPARE(speed->text(), QStringLiteral("1.5"));
    // The button reads the text in the field. Had "1.5" been cut to the two characters allowed for
    // typing, the speed would now be 1.
    QTest::mouseClick(Child<QPushButton>(*window, "D1"), Qt::LeftButton);
    QCOMPARE(window->Garden().World().Settings().Speed, 1.5f);
    QCOMPARE(speed->text(), QStringLiteral("1.5"));
    // Typing is held to the limit again, once the text is cut back to it.
    TypeInto(speed, QStringLiteral("345"));
    QCOMPARE(speed->text(), QStringLiteral("34"));

    TGarden saved;
    saved.Start();
    std::string text = FormatSavedState(saved);
    const std::string panel = "panel \"2000\"";
    // The search text must occur in the state: without a match find() gives npos and replace()
    // throws. It does occur, because a garden just started has the panel text "2000".
    text.replace(text.find(panel), panel.size(), "panel \"1000000000\"");
    const QString state = dir.filePath(QStringLiteral("panel.wusel"));
    {
        QFile file(state);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    QVERIFY(window->LoadState(state));
    // Ten characters stay in a field that takes four by typing, and the count is not brought down
    // to 5000 in the display.
    QCOMPARE(Child<QLineEdit>(*window, "Edit1")->text(), QStringLiteral("1000000000"));
}

WINDOW_TEST(TSettingsFormTest);

#include "settings_form_test.moc"

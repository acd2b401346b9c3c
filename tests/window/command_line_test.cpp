/*
 * Feeds word lists to ReadWindowArguments and compares the fields it returns, or the German
 * message of the TUsageError it throws, with tables of cases. Each slot with a _data partner runs
 * once per row of that table: Qt Test calls the partner first, and the slot fetches the columns by
 * name. The last two slots take no table and check the texts of WindowHelp and WindowVersion.
 */
#include <QTest>
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "window/command_line.h"
#include "window_fixture.h"
#include "wusel_version.h"

// Lets Qt Test keep a word list in a table column. It has to stand at global scope and before the
// first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Splits at white space, so "" gives no arguments at all. An empty argument cannot be written this
// way; rows that need one build their vector themselves.
std::vector<std::string> Words(const char* text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word) {
        words.push_back(word);
    }
    return words;
}

} // namespace

// Q_OBJECT in a source file needs the generated .moc included after the class, as at the end here.
class TCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name, so renaming one without its _data partner would leave it
    // without rows.
    void readsTheOptions_data();
    void readsTheOptions();
    void readsTheSessionOptions_data();
    void readsTheSessionOptions();
    void refusesInGerman_data();
    void refusesInGerman();
    void helpListsEveryOptionInLinesThatFit();
    void versionNamesTheProgramAndItsLicence();
};

// The values of a row must follow the order and the exact types of the columns, hence
// qulonglong{200} instead of a plain 200. That 200 is the tick count when none is given.
void TCommandLineTest::readsTheOptions_data() {
    QTest::addColumn<std::vector<std::string>>("arguments");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qulonglong>("ticks");
    QTest::newRow("none") << Words("") << false << false << "" << qulonglong{200};
    QTest::newRow("help") << Words("--help") << true << false << "" << qulonglong{200};
    QTest::newRow("version") << Words("--version") << false << true << "" << qulonglong{200};
    QTest::newRow("picture") << Words("--screenshot s.png") << false << false << "s.png"
                             << qulonglong{200};
    // The tick option comes before the picture it depends on, so whether the two go together can
    // be judged only after all arguments are read. Both spellings, with an equals sign and with a
    // space, are used in this table.
    QTest::newRow("picture after ticks") << Words("--screenshot-after=1000000 --screenshot=s.png")
                                         << false << false << "s.png" << qulonglong{1000000};
    QTest::newRow("the last value counts")
        << Words("--screenshot a --screenshot-after 5 --screenshot b --screenshot-after 1") << false
        << false << "b" << qulonglong{1};
}

void TCommandLineTest::readsTheOptions() {
    QFETCH(std::vector<std::string>, arguments);
    const TWindowArguments read = ReadWindowArguments(arguments);
    // QTEST compares with the named column and wants the same type on both sides, which is why the
    // strings and the tick count are converted below.
    QTEST(read.Help, "help");
    QTEST(read.Version, "version");
    QTEST(QString::fromStdString(read.ScreenshotPath), "path");
    QTEST(static_cast<qulonglong>(read.ScreenshotTicks), "ticks");
}

void TCommandLineTest::readsTheSessionOptions_data() {
    QTest::addColumn<std::vector<std::string>>("arguments");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("replay");
    QTest::newRow("none") << Words("") << ""
                          << ""
                          << "";
    QTest::newRow("load") << Words("--load a.wusel") << "a.wusel"
                          << ""
                          << "";
    QTest::newRow("record") << Words("--record=s.txt") << ""
                            << "s.txt"
                            << "";
    QTest::newRow("load and record") << Words("--record s.txt --load a.wusel") << "a.wusel"
                                     << "s.txt"
                                     << "";
    QTest::newRow("replay") << Words("--replay s.txt") << ""
                            << ""
                            << "s.txt";
    // A replay may be combined with a picture, though not with --load or --record, as the refusals
    // below show.
    QTest::newRow("replay and a picture") << Words("--replay s.txt --screenshot p.png") << ""
                                          << ""
                                          << "s.txt";
}

void TCommandLineTest::readsTheSessionOptions() {
    QFETCH(std::vector<std::string>, arguments);
    const TWindowArguments read = ReadWindowArguments(arguments);
    QTEST(QString::fromStdString(read.LoadPath), "load");
    QTEST(QString::fromStdString(read.RecordPath), "record");
    QTEST(QString::fromStdString(read.ReplayPath), "replay");
}

void TCommandLineTest::refusesInGerman_data() {
    QTest::addColumn<std::vector<std::string>>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown") << Words("--fast") << "unbekannte Option '--fast'";
    // The first word that does not fit ends the reading: xcb is not mentioned.
    QTest::newRow("one of Qt's") << Words("-platform xcb") << "unbekannte Option '-platform'";
    QTest::newRow("a value for a switch")
        << Words("--help=1") << "die Option '--help' nimmt keinen Wert";
    QTest::newRow("no value") << Words("--screenshot")
                              << "die Option '--screenshot' braucht einen Wert (DATEI)";
    QTest::newRow("empty file name")
        << Words("--screenshot=") << "--screenshot braucht einen Dateinamen";
    QTest::newRow("an operand") << Words("feld.jpg") << "unerwartetes Argument 'feld.jpg'";
    for (const char* option : {"--load", "--record", "--replay"}) {
        QTest::addRow("no file for %s", option)
            << std::vector<std::string>{std::string(option) + "="}
            << QStringLiteral("%1 braucht einen Dateinamen").arg(QString::fromLatin1(option));
    }
    QTest::newRow("replay and load")
        << Words("--replay s.txt --load a.wusel")
        << "--replay beginnt mit einer neuen Kolonie und geht nicht zusammen mit --load";
    // Here --record comes first, yet the message still begins with --replay, so the order of the
    // two makes no difference.
    QTest::newRow("replay and record")
        << Words("--record r.txt --replay s.txt")
        << "--replay beginnt mit einer neuen Kolonie und geht nicht zusammen mit --record";
    QTest::newRow("ticks without a picture")
        << Words("--screenshot-after 5") << "--screenshot-after gilt nur zusammen mit --screenshot";
    // 0 and 1000001 lie just outside the range. "+5" and "5x" are refused although a lenient
    // conversion would read 5, and the last value does not fit 64 bits. "-1" must be taken as the
    // value, not as another option.
    for (const char* ticks : {"0", "1000001", "-1", "+5", "5x", "", "99999999999999999999"}) {
        QTest::addRow("ticks '%s'", ticks)
            << std::vector<std::string>{"--screenshot", "s.png", "--screenshot-after", ticks}
            << QStringLiteral("--screenshot-after braucht eine ganze Zahl von 1 bis 1000000, "
                              "nicht '%1'")
                   .arg(QString::fromUtf8(ticks));
    }
}

void TCommandLineTest::refusesInGerman() {
    QFETCH(std::vector<std::string>, arguments);
    QFETCH(QString, message);
    try {
        ReadWindowArguments(arguments);
        // QFAIL returns from the slot, so a row that is accepted by mistake ends here.
        QFAIL("accepted");
    } catch (const TUsageError& error) {
        // Compares the whole message, read as UTF-8, so each change of wording has to be made in
        // the table too.
        QCOMPARE(QString::fromUtf8(error.what()), message);
    }
}

void TCommandLineTest::helpListsEveryOptionInLinesThatFit() {
    const QString help = QString::fromStdString(WindowHelp());
    QVERIFY(help.startsWith(QStringLiteral("Aufruf: wuselgarten ")));
    const QStringList lines = help.split(QLatin1Char('\n'));
    for (const TOptionSyntax& option : WindowOptions()) {
        // The name is passed with its length, so it need not end in a zero. An option's line in
        // the help begins with two spaces and the name.
        const QString start =
            QStringLiteral("  ") + QString::fromUtf8(option.Name.data(), option.Name.size());
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString& line) { return line.startsWith(start); }),
                 qPrintable(start));
    }
    // The lines are QStrings, where an umlaut counts as one; the bytes of the UTF-8 text would
    // count it twice and refuse lines that fit.
    for (const QString& line : lines) {
        QVERIFY2(line.size() <= 79, qPrintable(line));
    }
}

void TCommandLineTest::versionNamesTheProgramAndItsLicence() {
    const std::string version = WindowVersion();
    // The line feed after the version makes this the whole first line, with nothing after the
    // number.
    QVERIFY(version.starts_with("wuselgarten " + std::string(WuselVersion) + "\n"));
    // The leading line feed demands that the licence begins a line of its own.
    QVERIFY(version.find("\nLizenz GPLv3+: GNU GPL Version 3 oder neuer") != std::string::npos);
}

WINDOW_TEST(TCommandLineTest);

#include "command_line_test.moc"

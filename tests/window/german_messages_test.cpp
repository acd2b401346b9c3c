/*
 * Translates single messages and compares them word for word, then damages good saved states and
 * scenarios on purpose and checks that each refusal the parsers throw can be said in German. Lines
 * and Joined take a state apart and put it back together around an edit. The exception's text goes
 * through Reason, which drops the line number, to SaidInGerman, which judges the rest. Both sweeps
 * also count the refusals, so that they cannot pass by provoking hardly any.
 */
#include <QTest>
#include <string>
#include <vector>

#include "app/garden.h"
#include "app/saved_state.h"
#include "app/scenario.h"
#include "window/german_messages.h"
#include "window_fixture.h"

// The core's messages in the window: German, whatever file was refused.

namespace {

/// The part of a refusal after "line N: ".
std::string Reason(const std::string& message) {
    const size_t colon = message.find(": ");
    return message.starts_with("line ") && colon != std::string::npos ? message.substr(colon + 2)
                                                                      : message;
}

/// Whether the window knows the refusal, and its parts too: no English word is left.
bool SaidInGerman(const std::string& message) {
    // KnowsInGerman answers for the message as a whole; the three searches catch an English part
    // left inside a German frame. They look at quoted text as well, so a message quoting 'the
    // tick' would fail here although its translation is right.
    const std::string reason = Reason(message);
    const QString german = InGerman(reason);
    return KnowsInGerman(reason) && !german.contains(QStringLiteral("the ")) &&
           !german.contains(QStringLiteral("'s ")) && !german.contains(QStringLiteral(" line"));
}

/// The lines of the text, each without its line feed.
std::vector<std::string> Lines(const std::string& text) {
    // Relies on each line ending in a line feed, as Joined writes them. "a\n\nb\n" gives "a", ""
    // and "b"; an empty text gives no lines.
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The inverse of Lines: the last line gets its line feed too, and no lines give an empty text.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    return text;
}

} // namespace

// Qt Test runs the private slots in turn; the one ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TGermanMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void theCoresMessagesReadInGerman_data();
    void theCoresMessagesReadInGerman();
    void everyRefusalOfAnEditedStateIsKnown();
    void everyRefusalOfAnEditedScenarioIsKnown();
};

void TGermanMessagesTest::theCoresMessagesReadInGerman_data() {
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    QTest::newRow("a trail") << "a trail of 5 points takes 10 coordinates, found 1"
                             << "eine Spur von 5 Punkten braucht 10 Koordinaten, gefunden 1";
    QTest::newRow("too large") << "/tmp/x.wusel is larger than 64 MB"
                               << "/tmp/x.wusel ist größer als 64 MB";
    QTest::newRow("a folder") << "Is a directory"
                              << "ist ein Ordner";
    QTest::newRow("a part") << "the ant's x is not a finite number: 'nan'"
                            << "das x der Ameise ist keine endliche Zahl: 'nan'";
    QTest::newRow("a range") << "the count out of range: '5001' (0 to 5000)"
                             << "die Anzahl außerhalb des Bereichs: '5001' (0 bis 5000)";
    // What stands in quotes is the user's own text, so it must come through untranslated even
    // where it looks like English.
    QTest::newRow("a quoted text stays") << "expected 'panel', found 'the tick'"
                                         << "erwartet 'panel', gefunden 'the tick'";
    QTest::newRow("an unknown command")
        << "unknown command 'bogus' (tick, press, apply, dump, snapshot, mask, save, load, film, "
           "frames or stats)"
        << "unbekannter Befehl 'bogus' (tick, press, apply, dump, snapshot, mask, save, load, "
           "film, frames oder stats)";
    QTest::newRow("a full disk") << "No space left on device; it ends at tick 312"
                                 << "kein Platz mehr auf dem Gerät; sie endet bei Takt 312";
    QTest::newRow("a pipe") << "not a regular file (a pipe, a device or a socket)"
                            << "keine gewöhnliche Datei (eine Pipe, ein Gerät oder ein Socket)";
    // An unknown message comes back unchanged, which is why SaidInGerman cannot go by the
    // translation alone and asks KnowsInGerman as well.
    QTest::newRow("unknown stays") << "something else"
                                   << "something else";
}

void TGermanMessagesTest::theCoresMessagesReadInGerman() {
    QFETCH(QString, english);
    QFETCH(QString, german);
    QCOMPARE(InGerman(english.toStdString()), german);
}

// Every line of a saved state cut short, and every field of its first lines and of a few of
// each kind of record made wrong: every refusal is one the window says in German.
void TGermanMessagesTest::everyRefusalOfAnEditedStateIsKnown() {
    // Presses with three tools and one tick, so that the state is that of a garden in use and not
    // of a fresh one.
    TGarden garden;
    garden.Start();
    garden.Press(300, 230, TTool::Food);
    garden.Press(200, 230, TTool::Nest);
    garden.Press(260, 215, TTool::Obstacle);
    garden.Tick();
    const std::vector<std::string> good = Lines(FormatSavedState(garden));
    std::vector<size_t> picked;
    for (size_t i = 0; i < good.size(); ++i) {
        // The first lines, and the first and the last record of each run of one kind.
        const auto kind = [&good](size_t at) { return good[at].substr(0, good[at].find(' ')); };
        if (i < 14 || i + 1 == good.size() || kind(i) != kind(i - 1) || kind(i) != kind(i + 1)) {
            picked.push_back(i);
        }
    }
    int refusals = 0;
    // An edit that still parses is no failure, it just does not count. A failing QVERIFY2 leaves
    // only this lambda, so the loops go on to the remaining edits.
    const auto check = [&refusals](const std::vector<std::string>& lines) {
        try {
            ParseSavedState(Joined(lines));
        } catch (const TSavedStateError& error) {
            ++refusals;
            QVERIFY2(SaidInGerman(error.what()), error.what());
        }
    };
    for (const size_t i : picked) {
        // Keeps the lines before the picked one and drops it with all that follow; for i = 0 the
        // parser gets an empty text.
        check(std::vector<std::string>(good.begin(), good.begin() + static_cast<long>(i)));
        size_t fields = 1;
        for (const char c : good[i]) {
            fields += c == ' ' ? 1 : 0;
        }
        for (size_t field = 0; field < fields; ++field) {
            // A word, a negative number, one too large for 64 bits, an exponent, an empty field
            // and a quote that is never closed.
            for (const char* value : {"x", "-1", "99999999999999999999", "1e9", "", "\"q"}) {
                std::vector<std::string> lines = good;
                std::string& line = lines[i];
                // Steps over as many spaces as there are fields before this one. In "ab cd ef",
                // field 1 runs from 3 to 5 and "x" makes it "ab x ef"; the last field finds no
                // space behind it, so its end is the line's size, 8.
                size_t start = 0;
                for (size_t f = 0; f < field; ++f) {
                    start = line.find(' ', start) + 1;
                }
                const size_t end = std::min(line.find(' ', start), line.size());
                line.replace(start, end - start, value);
                check(lines);
            }
        }
    }
    QVERIFY2(refusals > 500, qPrintable(QString::number(refusals)));
}

void TGermanMessagesTest::everyRefusalOfAnEditedScenarioIsKnown() {
    // Each line is parsed alone, as a scenario of one line, so a refusal comes from the edit and
    // not from a neighbour.
    const std::vector<std::string> good = {"tick 10",
                                           "press 300 250 food",
                                           "apply \"2000\" \"0.2\" \"1\"",
                                           "dump state.txt",
                                           "film f.gif every 5 frames 600",
                                           "frames out every 5 frames 6",
                                           "stats s.csv every 100",
                                           "load \"a b.wusel\""};
    int refusals = 0;
    for (const std::string& line : good) {
        // The end of the line counts as a place too: "tick 10" has 8 places, and with 8 insertions
        // each that makes 64 edits.
        for (size_t at = 0; at <= line.size(); ++at) {
            for (const char* inserted :
                 {"x", " x", "\"", "-", "9999999999", " \"\\q\"", "\"\"", "0"}) {
                // Nothing is overwritten: "-" at place 5 of "tick 10" gives "tick -10".
                const std::string edited = line.substr(0, at) + inserted + line.substr(at);
                try {
                    ParseScenario(edited + "\n");
                } catch (const TScenarioError& error) {
                    ++refusals;
                    QVERIFY2(SaidInGerman(error.what()), error.what());
                }
            }
        }
    }
    QVERIFY2(refusals > 200, qPrintable(QString::number(refusals)));
}

WINDOW_TEST(TGermanMessagesTest);

#include "german_messages_test.moc"

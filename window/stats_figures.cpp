/*
 * Shows the colony's current figures as names and values in titled boxes. One table of groups
 * drives the constructor, which makes a value label for each entry and keeps it in values_ under
 * its column name. Show splits the stats header and the stats row into texts, pairs them by
 * position and finds each label by the header's name. The rate and the settings are filled in
 * separately afterwards.
 */
#include "window/stats_figures.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLocale>
#include <QStringList>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "app/stats_table.h"
#include "colony/world.h"
#include "platform/float_text.h"

namespace {

// Column is the key and must be spelled as in the stats header; Name is the text shown, in UTF-8.
struct TFigure {
    const char* Column;
    const char* Name;
};

struct TGroup {
    const char* Title;
    std::vector<TFigure> Figures;
};

// The figures by groups, each a column of the stats row (and the rate, which is none).
std::vector<TGroup> Groups() {
    // A column of the stats row that has no entry here is not shown, and an entry whose key the
    // header lacks keeps its dash. The entries "ticks_per_second" and "settings" must stay,
    // because Show uses their labels without looking whether they exist.
    return {
        {"Zeit",
         {{"tick", "Takt"},
          {"ticks_per_second", "Takte je Sekunde"},
          {"settings", "Einstellungen"}}},
        {"Ameisen",
         {{"ants", "Ameisen"},
          {"outward", "auf dem Hinweg"},
          {"homeward", "auf dem Heimweg"},
          {"walking", "laufend"},
          {"resting", "ruhend"},
          {"loading", "beim Aufladen"},
          {"carrying", "mit Krümel"},
          {"informed", "auf dem Hinweg, von Futter gehört"},
          {"fresh_news", "davon vor weniger als 500 Takten"}}},
        {"Feld",
         {{"food_left", "Futter übrig"},
          {"food_sources", "Futterquellen"},
          {"nests", "Eingänge"},
          {"obstacles", "Hindernisse"}}},
        {"Seit dem Start",
         {{"bites", "Bissen"},
          {"deliveries", "Lieferungen"},
          {"exchanges", "Austausche"},
          {"contacts", "Kontakte"},
          {"obstacle_turns", "Wenden an Hindernissen"},
          {"edge_turns", "Wenden am Rand"},
          {"random_stops", "Pausen aus Zufall"},
          {"foods_used_up", "Quellen aufgebraucht"},
          {"source_bites", "Bissen je Quelle (Nr.:Anzahl)"},
          {"nest_deliveries", "Lieferungen je Eingang"}}},
    };
}

/// The columns of a stats row; the last ones may be empty.
QStringList Columns(const std::string& text) {
    // Drops the last character, so the text must end in one that belongs to no column, such as a
    // line break. Empty parts are kept by the split: "7,," gives three columns, and the positions
    // still match the header's.
    QString line = QString::fromStdString(text);
    line.chop(1);
    return line.split(QLatin1Char(','));
}

} // namespace

TStatsFigures::TStatsFigures(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const TGroup& group : Groups()) {
        auto* box = new QGroupBox(QString::fromUtf8(group.Title), this);
        auto* grid = new QGridLayout(box);
        grid->setVerticalSpacing(2);
        // The value column takes all spare width, so the right-aligned values line up at the edge
        // of the box.
        grid->setColumnStretch(1, 1);
        int row = 0;
        for (const TFigure& figure : group.Figures) {
            const QString column = QString::fromLatin1(figure.Column);
            auto* name = new QLabel(QString::fromUtf8(figure.Name), box);
            // The dash stands until Show first sets a text.
            auto* value = new QLabel(QStringLiteral("–"), box);
            value->setObjectName(column);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            QFont font = value->font();
            font.setBold(true);
            value->setFont(font);
            // The lists per object and the settings may grow long: below their name, wrapping.
            if (column == QLatin1String("source_bites") ||
                column == QLatin1String("nest_deliveries") || column == QLatin1String("settings")) {
                // Such an entry takes two grid rows, each across both columns, which is why the
                // row number is raised twice.
                value->setWordWrap(true);
                value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                grid->addWidget(name, row++, 0, 1, 2);
                grid->addWidget(value, row++, 0, 1, 2);
            } else {
                grid->addWidget(name, row, 0);
                grid->addWidget(value, row++, 1);
            }
            // A key used twice would leave only the later label in the map, and the earlier one
            // would keep its dash.
            values_.insert(column, value);
        }
        layout->addWidget(box);
    }
    layout->addStretch(1);
}

// The values are the stats row's texts, so that they are what the runner writes; only the food
// left takes the German decimal comma, and the lists a blank after each ';'.
void TStatsFigures::Show(const TWorld& world, double ticksPerSecond) {
    const QStringList names = Columns(StatsHeader());
    const QStringList values = Columns(StatsRow(world));
    // Header and row must list their columns in the same order; the loop ends with the shorter of
    // the two.
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i) {
        QLabel* label = values_.value(names[i]);
        // The stats row may have columns without a label here; they are skipped.
        if (label == nullptr) {
            continue;
        }
        QString text = values[i];
        if (names[i] == QLatin1String("food_left")) {
            text.replace(QLatin1Char('.'), QLatin1Char(','));
        } else if (names[i] == QLatin1String("source_bites") ||
                   names[i] == QLatin1String("nest_deliveries")) {
            // The blanks give the label places to wrap: "1:12;2:5" becomes "1:12; 2:5".
            text = text.isEmpty() ? QStringLiteral("–") : text.replace(";", "; ");
        }
        label->setText(text);
    }
    // Rounded to a whole number and grouped the German way: 1234.6 is shown as 1.235.
    values_.value(QStringLiteral("ticks_per_second"))
        ->setText(QLocale(QLocale::German).toString(ticksPerSecond, 'f', 0));
    // The settings as the colony uses them, which a text in a field may not show plainly ("0.3 "
    // with a blank reads as 3).
    const auto german = [](float value) {
        return QString::fromStdString(ShortestText(value))
            .replace(QLatin1Char('.'), QLatin1Char(','));
    };
    QLabel* settings = values_.value(QStringLiteral("settings"));
    settings->setToolTip(QStringLiteral("Ameisenzahl · Zufall · Geschwindigkeit, wie die Kolonie "
                                        "sie verwendet"));
    // The ant count is the number of ants in the colony now, while the other two come from the
    // world's settings.
    settings->setText(QStringLiteral("%1 · %2 · %3")
                          .arg(QString::number(world.Colony().Ants.size()),
                               german(world.Settings().Randomness),
                               german(world.Settings().Speed)));
}

/*
 * Looks up one ant in a world and turns its fields into a snapshot for display, either as a CSV
 * row or as German label and value lines. A screen point leads to an identity through NearestAnt,
 * and InspectAnt then copies the ant's fields into TAntFigures. The two formatters read only that
 * snapshot, so they need neither the world nor a living ant. Partner liveness and exchange tallies
 * are settled while the snapshot is taken.
 */
#include "app/ant_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/number_text.h"
#include "colony/census.h"
#include "colony/world.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// English state words for the CSV; StateText gives the German ones for the inspector. A value
// outside the three states yields "?" in both.
std::string_view StateWord(TAntState state) {
    switch (state) {
    case TAntState::Walking:
        return "walking";
    case TAntState::Resting:
        return "resting";
    case TAntState::Loading:
        return "loading";
    }
    return "?";
}

std::string_view StateText(TAntState state) {
    switch (state) {
    case TAntState::Walking:
        return "läuft";
    case TAntState::Resting:
        return "ruht";
    case TAntState::Loading:
        return "lädt";
    }
    return "?";
}

/// A real with one decimal and the German decimal comma.
std::string OneDecimal(double value) {
    char text[32];
    // snprintf never writes past the buffer; a longer number would be cut off. 12.34 becomes
    // "12.3" here and "12,3" after the replacement.
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '.', ',');
    return shown;
}

/// "vor N Takten" in German: "vor 1 Takt" for one, "in diesem Takt" for none.
std::string TicksAgo(int64_t ticks) {
    if (ticks == 0) {
        return "in diesem Takt";
    }
    return "vor " + std::to_string(ticks) + (ticks == 1 ? " Takt" : " Takten");
}

// NoAnt has to be tested first: its lives flag is false too, so it would otherwise read as a
// partner that is gone.
std::string PartnerText(TAntId partner, bool lives) {
    if (partner == NoAnt) {
        return "keine";
    }
    return "Ameise " + std::to_string(partner) + (lives ? " (lebt)" : " (nicht mehr da)");
}

} // namespace

// Searches linearly through the colony. The colony keeps ownership, so the pointer is good only as
// long as that ant exists.
const THormiguita* FindAnt(const TWorld& world, TAntId id) {
    if (id == NoAnt) {
        return nullptr;
    }
    const TAntArray& ants = world.Colony().Ants;
    const auto found =
        std::find_if(ants.begin(), ants.end(),
                     [id](const std::unique_ptr<THormiguita>& ant) { return ant->Id == id; });
    return found != ants.end() ? found->get() : nullptr;
}

std::optional<TAntId> NearestAnt(const TWorld& world, double x, double y, double reach) {
    std::optional<TAntId> nearest;
    // Squared distances are compared, which saves a square root for each ant.
    double least = reach * reach;
    for (const auto& ant : world.Colony().Ants) {
        const double dx = static_cast<double>(ant->Position.X) - x;
        const double dy = static_cast<double>(ant->Position.Y) - y;
        const double squares = dx * dx + dy * dy;
        // The second condition lets in an ant exactly at the reach, but only while none is chosen.
        // With a reach of 12, least starts at 144, and an ant 12 pixels to the right gives 144 and
        // is taken; a later one at 144 is not, so the first in colony order wins.
        if (squares < least || (squares == least && !nearest)) {
            least = squares;
            nearest = ant->Id;
        }
    }
    return nearest;
}

std::optional<TAntFigures> InspectAnt(const TWorld& world, TAntId id,
                                      const TConversations& conversations) {
    const THormiguita* ant = FindAnt(world, id);
    if (ant == nullptr) {
        return std::nullopt;
    }
    // atan2 yields -180 to 180 degrees. As Y grows downward, a direction of (0, 1) gives 90, while
    // (0, -1) gives -90 and becomes 270 below.
    double degrees =
        std::atan2(static_cast<double>(ant->Direction.Y), static_cast<double>(ant->Direction.X)) *
        180.0 / Pi;
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    return TAntFigures{.Tick = world.TickCount(),
                       .Id = ant->Id,
                       .State = ant->State,
                       .Mode = ant->Mode,
                       .X = ant->Position.X,
                       .Y = ant->Position.Y,
                       .HeadingDegrees = degrees >= 360.0 ? 0.0 : degrees,
                       .RestTicks = ant->RestTicks,
                       .LoadTicks = ant->LoadTicks,
                       .Counter = ant->Counter,
                       .BestCounter = ant->BestCounter,
                       .Partner = ant->Partner,
                       .PartnerLives = FindAnt(world, ant->Partner) != nullptr,
                       .LastPartner = ant->LastPartner,
                       .LastPartnerLives = FindAnt(world, ant->LastPartner) != nullptr,
                       .Exchanges = conversations.Tally(id)};
}

// The 17 column names must keep the order in which AntFiguresRow appends its values: seven in its
// first expression, eight in the signed loop and two in the unsigned one.
std::string AntFiguresHeader() {
    return "tick,id,state,mode,x,y,heading_degrees,rest_ticks,load_ticks,counter,best_counter,"
           "partner,partner_lives,last_partner,last_partner_lives,exchanges_taken,"
           "exchanges_given\n";
}

std::string AntFiguresRow(const TAntFigures& f) {
    char heading[32];
    std::snprintf(heading, sizeof heading, "%.3f", f.HeadingDegrees);
    std::string row = std::to_string(f.Tick) + ',' + std::to_string(f.Id) + ',' +
                      std::string(StateWord(f.State)) + ',' +
                      (f.Mode == TAntMode::Outward ? "outward" : "homeward") + ',' +
                      FormatFloat(f.X) + ',' + FormatFloat(f.Y) + ',' + heading;
    // The braces widen the 32-bit counts and the flags to int64_t, because the elements of the
    // list must share one type. The unsigned tallies therefore need a loop of their own.
    for (const int64_t value :
         {int64_t{f.RestTicks}, int64_t{f.LoadTicks}, f.Counter, f.BestCounter, f.Partner,
          int64_t{f.PartnerLives}, f.LastPartner, int64_t{f.LastPartnerLives}}) {
        row += ',' + std::to_string(value);
    }
    for (const uint64_t value : {f.Exchanges.Taken, f.Exchanges.Given}) {
        row += ',' + std::to_string(value);
    }
    return row + '\n';
}

std::vector<std::pair<std::string, std::string>> AntFigureLines(const TAntFigures& f) {
    const bool outward = f.Mode == TAntMode::Outward;
    std::string countdown = "–";
    // Only the countdown that belongs to the current state is shown; a walking ant gets the dash.
    // A negative remainder is shown as 0.
    if (f.State == TAntState::Resting) {
        countdown = "ruht noch " + std::to_string(std::max(f.RestTicks, 0)) + " Takte";
    } else if (f.State == TAntState::Loading) {
        countdown = "lädt noch " + std::to_string(std::max(f.LoadTicks, 0)) + " Takte";
    }
    // The mode decides what the counter is measured from: the entrance on the way out, the food
    // source on the way home.
    const std::string origin = outward ? "am Eingang" : "an der Futterquelle";
    // Values from NothingHeard upward mean there is no such visit to count from, so they must not
    // reach TicksAgo as if they were tick counts. An outward ant with counter 3 reads "vor 3
    // Takten am Eingang".
    const std::string counter =
        f.Counter >= NothingHeard ? "noch nie " + origin : TicksAgo(f.Counter) + " " + origin;
    const std::string best = f.BestCounter >= NothingHeard
                                 ? "nichts gehört"
                                 : "frischestes Wissen: " + TicksAgo(f.BestCounter);
    return {
        {"Takt", std::to_string(f.Tick)},
        {"Zustand", std::string(StateText(f.State))},
        {"Weg", outward ? "Hinweg (sucht Futter)" : "Heimweg (sucht einen Eingang)"},
        {"Ort", OneDecimal(f.X) + " | " + OneDecimal(f.Y)},
        {"Richtung", OneDecimal(f.HeadingDegrees) + "°"},
        {"Ruhe, Laden", countdown},
        {"Zähler", counter},
        {"Wissen", best},
        {"Partner", PartnerText(f.Partner, f.PartnerLives)},
        {"Letzter Partner", PartnerText(f.LastPartner, f.LastPartnerLives)},
        {"Austausche", std::to_string(f.Exchanges.Taken) + " übernommen, " +
                           std::to_string(f.Exchanges.Given) + " weitergegeben"},
    };
}

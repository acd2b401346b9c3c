#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/conversations.h"
#include "colony/hormiguita.h"

class TWorld;

/// What the inspector shows of one ant at one tick.
struct TAntFigures {
    uint64_t Tick = 0; ///< the ticks run
    TAntId Id = NoAnt;
    TAntState State = TAntState::Resting;
    TAntMode Mode = TAntMode::Outward;
    float X = 0.0f;
    float Y = 0.0f;
    /// The heading's angle from the right toward the bottom of the field (clockwise on the
    /// screen), 0 to below 360.
    double HeadingDegrees = 0.0;
    int32_t RestTicks = 0;
    int32_t LoadTicks = 0;
    int64_t Counter = 0;
    int64_t BestCounter = 0;
    TAntId Partner = NoAnt;
    bool PartnerLives = false;
    TAntId LastPartner = NoAnt;
    bool LastPartnerLives = false;
    TExchangeTally Exchanges; ///< since its watch began
};

/// The ant of that identity in the world's colony, or none.
const THormiguita* FindAnt(const TWorld& world, TAntId id);
/// How far from a press the inspector picks an ant, in pixels.
constexpr double PickReach = 12.0;
/// The ant nearest to the point (X, Y) no farther than Reach, or none; of ants at the same
/// distance the first in the colony's order.
std::optional<TAntId> NearestAnt(const TWorld& world, double x, double y, double reach = PickReach);
/// The figures of the ant of that identity, or none when the colony has no such ant; the
/// exchanges from the conversations' tally of it.
std::optional<TAntFigures> InspectAnt(const TWorld& world, TAntId id,
                                      const TConversations& conversations);

/// The header line of the figures as CSV and one row, each with its line feed: the words
/// walking, resting, loading and outward, homeward for state and mode, floats as the dump
/// writes them, -1 for no partner, 1 and 0 for whether a partner lives.
std::string AntFiguresHeader();
std::string AntFiguresRow(const TAntFigures& figures);

/// The figures as the inspector's lines, each a German name and its value; the names and their
/// order are the same for every ant.
std::vector<std::pair<std::string, std::string>> AntFigureLines(const TAntFigures& figures);

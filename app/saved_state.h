#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/garden.h"
#include "colony/ant_record.h"
#include "colony/colony_counts.h"
#include "colony/settings.h"
#include "geometry/tmVectMat.h"
#include "world/Map.h"

// A saved state as it is read from its text, before it becomes a garden: every value of the
// file, each record with the line it came from, so that a check of the restore can name it.

/// The first line of every saved state; the number is the version of the format.
constexpr const char* SavedStateHeader = "wuselgarten-save 1";
/// The largest tick count a saved state holds; the runner refuses to tick past it.
constexpr uint64_t MaxSavedTick = INT64_MAX;

struct TSavedAnt {
    int64_t Line = 0;
    TAntRecord Ant;
};

/// An obstacle, a food source or a nest entrance.
struct TSavedObject {
    int64_t Line = 0;
    TObjectKind Kind = TObjectKind::Obstacle;
    int32_t Id = 0;
    TVector3 Position;
    int32_t Sprite = 0; ///< obstacles only
    float Radius = 0.0f;
    uint64_t Count = 0; ///< a food source's bites, a nest's deliveries
};

/// One entry of a cell's list: an ant's or a scenery object's identity.
struct TSavedEntry {
    bool Ant = true;
    int64_t Id = 0;
};

/// A cell that holds anything, with its list in order.
struct TSavedCell {
    int64_t Line = 0;
    int32_t Row = 0;
    int32_t Column = 0;
    std::vector<TSavedEntry> Entries;
};

/// The start mask's pixels, row by row.
struct TSavedMask {
    int64_t Line = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint32_t> Pixels;
};

struct TSavedState {
    int64_t FieldLine = 0;
    int32_t FieldWidth = 0; ///< the background's size, which the loading world must have
    int32_t FieldHeight = 0;
    int32_t GridCols = 0;
    int32_t GridRows = 0;
    uint64_t Tick = 0;
    uint32_t Seed = 0;
    TColonySettings Settings;
    TPanelTexts Panel;
    TAntId NextAnt = 0;
    int32_t NextObject = 0;
    TColonyCounts Counts;              ///< all 0 in a state saved without them
    std::vector<TSavedAnt> Ants;       ///< in step order
    std::vector<TSavedObject> Objects; ///< in grid order
    std::vector<TSavedCell> Cells;     ///< in grid order
    TSavedMask Mask;
};

// A saved state refused for a line; what() is "line N: message".
class TSavedStateError : public std::runtime_error {
public:
    TSavedStateError(int64_t line, const std::string& message);

    int64_t Line;
};

// The text of a saved state, one record per line, fields separated by one blank:
//
//   wuselgarten-save 1
//   field WIDTH HEIGHT COLUMNS ROWS      the background's size and the grid's
//   tick TICKS
//   seed SEED                            the random generator's
//   settings RANDOMNESS SPEED MEETRANGE CONTACTRANGE MEETPAUSE SEARCHRADIUS TRAILLENGTH
//   panel "ANTS" "RANDOMNESS" "SPEED"    quoted, with \" \\ and \xHH for control bytes
//   next-ant ID                          the identity the next new ant gets
//   next-object ID                       the same for scenery
//   counts BITES DELIVERIES EXCHANGES CONTACTS OBSTACLETURNS EDGETURNS RANDOMSTOPS USEDUP
//   ants N                               then N lines in step order:
//   ant ID X Y DX DY STATE MODE REST LOAD COUNTER BEST PARTNER LASTPARTNER HEAD LENGTH X Y...
//   objects N                            then N lines in grid order:
//   obstacle ID X Y SPRITE RADIUS | food ID X Y RADIUS BITES | nest ID X Y RADIUS DELIVERIES
//   cells N                              then N lines in grid order, one per non-empty cell:
//   cell ROW COLUMN ENTRY...             a<ID> for an ant, s<ID> for scenery, in list order
//   mask WIDTH HEIGHT                    then HEIGHT lines of the start mask's pixels:
//   row PIXEL*COUNT...                   runs of a pixel value in hexadecimal
//   end
//
// A line ends in a line feed, a carriage return and a line feed, or a carriage return alone, as
// a scenario's does; empty lines may follow 'end'. A state holds at most 5000 ants (the most
// the panel allows), a search radius at most as wide as the grid, and a tick of at most
// MaxSavedTick.
//
// An ant's fields are those of the state dump, its trail in storage order after the head and
// the length; STATE and MODE are the dump's numbers. Floats are written in the shortest form
// that reads back to the same bits ("C" locale, whatever the process's).
//
// The counts (the colony's, as in TColonyCounts, and each food source's bites and each nest's
// deliveries) came later: a state saved before them has no 'counts' line and no BITES or
// DELIVERIES, and loads with every count 0. With the line, every food and nest line must carry
// its count; without it, none may.

/// The garden's whole state as text; the garden must have started.
std::string FormatSavedState(const TGarden& garden);

/// Reads and checks everything that needs no world: the syntax, the numbers and their ranges,
/// the identities (none twice, none at or above the next one, partners included), the trails'
/// lengths, and that the cells list every ant and object once. Throws TSavedStateError.
TSavedState ParseSavedState(std::string_view text);

/// A new garden from the state over a world made from Start (its seed is not used): the field
/// must have the state's size, every ant and object must stand in the field and in the cell
/// that lists it, every sprite must exist and the start mask must fit the field and hold a start
/// point. The objects are filed cell by cell in their order and the frame is composed. Throws
/// TSavedStateError naming the line of the first fault, and std::runtime_error when the world
/// cannot be made.
TGarden RestoreGarden(const TSavedState& state, const TWorldStart& start);

#pragma once

#include <cstdint>

#include "colony/colony_counts.h"

class THormiguita;

// Told of every meeting of two ants that did something, a contact stop or an exchange or both,
// as it happens: what the views of the colony's talk and the inspector draw from. The simulation
// never reads it, and a world without one pays a test of a null pointer per such meeting.
class TMeetingObserver {
public:
    virtual ~TMeetingObserver() = default;
    /// During the tick after Tick ticks, Ant met Other: it stopped (Meeting.Contact) and/or took
    /// Other's counter as its best (Meeting.Exchange). Both ants are as they are at that moment.
    virtual void Met(uint64_t tick, const THormiguita& ant, const THormiguita& other,
                     TMeeting meeting) = 0;
};

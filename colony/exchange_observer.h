#pragma once

#include <cstdint>

class THormiguita;

// Told of every exchange of knowledge as it happens: an ant took another's counter as its best.
// What the conversations view and the inspector draw from. The simulation never reads it, and a
// world without one pays a test of a null pointer per exchange.
class TExchangeObserver {
public:
    virtual ~TExchangeObserver() = default;
    /// During the tick after Tick ticks, Taker took Teller's counter; Stopped says whether the
    /// meeting also stopped it for a contact. Both ants are as they are at that moment.
    virtual void Exchanged(uint64_t tick, const THormiguita& taker, const THormiguita& teller,
                           bool stopped) = 0;
};

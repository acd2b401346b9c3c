#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "colony/exchange_observer.h"
#include "colony/hormiguita.h"

/// One exchange as the conversations view draws it: where the two ants stood, and whether the
/// taker stopped for a contact.
struct TConversation {
    uint64_t Tick = 0;  ///< the ticks run before the exchange's tick
    TAntId Ant = NoAnt; ///< the ant that took the other's counter
    TAntId Other = NoAnt;
    float AntX = 0.0f;
    float AntY = 0.0f;
    float OtherX = 0.0f;
    float OtherY = 0.0f;
    bool Contact = false; ///< the meeting also stopped the ant
};

/// Where a reader of the conversations stands: the exchanges recorded before it looked last,
/// and the clearing it saw.
struct TTalkMark {
    uint64_t Clearings = 0;
    uint64_t Exchanges = 0;
};

/// What one watched ant has done in the exchanges since its watch began.
struct TExchangeTally {
    uint64_t Taken = 0; ///< exchanges in which it took another's counter
    uint64_t Given = 0; ///< exchanges in which another took its counter
};

// The colony's talk as an exchange observer records it: the latest exchanges in a ring of fixed
// size, so that memory does not grow with the colony's talk (the oldest go first), and the
// tallies of the ants that are watched.
class TConversations : public TExchangeObserver {
public:
    /// How many exchanges are kept: the default colony of 2000 ants with food and a nest makes
    /// about 500 a tick, with three of each about 900.
    static constexpr size_t Bound = 65536;
    /// The ticks over which an exchange stays in the view.
    static constexpr uint64_t Span = 100;

    explicit TConversations(size_t bound = Bound);

    void Exchanged(uint64_t tick, const THormiguita& taker, const THormiguita& teller,
                   bool stopped) override;

    /// Calls Visit(conversation, age) for every kept exchange of the last Span ticks before Now
    /// (the ticks run) that was recorded after Since (of the same clearing; all of them for
    /// another), oldest first; Age from 0 (the last tick) to Span - 1. An exchange of a tick
    /// not yet run (of a colony since replaced) is none.
    template <class TVisit>
    void ForEachRecent(uint64_t now, TVisit visit, const TTalkMark& since = {}) const;
    /// Where a reader stands that has seen every exchange recorded so far.
    TTalkMark Mark() const { return {clearings_, total_}; }
    /// The exchanges kept now.
    size_t Size() const { return size_; }
    /// Forgets every exchange, as when the colony is replaced; the tallies start again at 0.
    void Clear();

    /// Tallies the ant's exchanges from now on; watching it again starts afresh.
    void Watch(TAntId ant);
    void Unwatch(TAntId ant);
    /// The tally of a watched ant; zero for another.
    TExchangeTally Tally(TAntId ant) const;

private:
    struct TWatched {
        TAntId Ant;
        TExchangeTally Tally;
    };

    /// The I-th kept exchange, oldest first.
    const TConversation& At(size_t i) const {
        const size_t first = next_ + entries_.size() - size_;
        return entries_[(first + i) % entries_.size()];
    }
    TExchangeTally* TallyOf(TAntId ant);

    std::vector<TConversation> entries_;
    size_t next_ = 0;
    size_t size_ = 0;
    uint64_t total_ = 0; ///< exchanges recorded since the last clearing
    uint64_t clearings_ = 0;
    std::vector<TWatched> watched_;
};

template <class TVisit>
void TConversations::ForEachRecent(uint64_t now, TVisit visit, const TTalkMark& since) const {
    // The kept exchanges are the last Size() of Total; those seen are skipped, and of the rest,
    // oldest first, the first recent enough is found by bisection.
    const uint64_t seen = since.Clearings == clearings_ ? since.Exchanges : 0;
    const uint64_t firstKept = total_ - size_;
    size_t low =
        seen > firstKept ? static_cast<size_t>(std::min<uint64_t>(seen - firstKept, size_)) : 0;
    size_t high = size_;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (At(middle).Tick + Span < now) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    for (size_t i = low; i < size_; ++i) {
        const TConversation& conversation = At(i);
        if (conversation.Tick < now) {
            visit(conversation, now - 1 - conversation.Tick);
        }
    }
}

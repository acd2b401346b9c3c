#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "colony/hormiguita.h"
#include "colony/meeting_observer.h"

/// One meeting as the conversations view draws it: where the two ants stood, and what it did.
struct TConversation {
    uint64_t Tick = 0; ///< the ticks run before the meeting's tick
    TAntId Ant = NoAnt;
    TAntId Other = NoAnt;
    float AntX = 0.0f;
    float AntY = 0.0f;
    float OtherX = 0.0f;
    float OtherY = 0.0f;
    bool Exchange = false; ///< the ant took the other's counter as its best
    bool Contact = false;  ///< the ant stopped for the other
};

/// What one watched ant has done in the meetings since its watch began.
struct TExchangeTally {
    uint64_t Taken = 0; ///< exchanges in which it took another's counter
    uint64_t Given = 0; ///< exchanges in which another took its counter
    uint64_t Contacts = 0;
};

// The colony's talk as a meeting observer records it: the latest exchanges and the latest contact
// stops that were no exchange, each in a ring of fixed size, so that memory does not grow with
// the colony's talk (the oldest go first); and the tallies of the ants that are watched.
class TConversations : public TMeetingObserver {
public:
    /// How many exchanges and how many contact stops are kept: the default colony of 2000 ants
    /// with food and a nest makes about 500 exchanges and 1900 contacts a tick.
    static constexpr size_t ExchangeBound = 65536;
    static constexpr size_t ContactBound = 32768;
    /// The ticks over which a meeting stays in the view.
    static constexpr uint64_t Span = 100;

    explicit TConversations(size_t exchangeBound = ExchangeBound,
                            size_t contactBound = ContactBound);

    void Met(uint64_t tick, const THormiguita& ant, const THormiguita& other,
             TMeeting meeting) override;

    /// Calls Visit(conversation, age) for every kept meeting of the last Span ticks before Now
    /// (the ticks run), exchanges first, then the contacts, which are shorter and fewer kept,
    /// each oldest first; Age from 0 (the last tick) to Span - 1.
    template <class TVisit> void ForEachRecent(uint64_t now, TVisit visit) const;
    /// The meetings kept now, of each kind.
    size_t Exchanges() const { return exchanges_.Size(); }
    size_t Contacts() const { return contacts_.Size(); }
    /// Forgets every meeting, as when the colony is replaced; the tallies start again at 0.
    void Clear();

    /// Tallies the ant's meetings from now on; watching it again starts afresh.
    void Watch(TAntId ant);
    void Unwatch(TAntId ant);
    /// The tally of a watched ant; zero for another.
    TExchangeTally Tally(TAntId ant) const;

private:
    class TRing {
    public:
        explicit TRing(size_t bound) : entries_(bound) {}
        void Add(const TConversation& conversation) {
            entries_[next_] = conversation;
            next_ = next_ + 1 == entries_.size() ? 0 : next_ + 1;
            size_ = size_ < entries_.size() ? size_ + 1 : size_;
        }
        size_t Size() const { return size_; }
        void Clear() { next_ = size_ = 0; }
        /// The I-th kept entry, oldest first.
        const TConversation& At(size_t i) const {
            const size_t first = next_ + entries_.size() - size_;
            return entries_[(first + i) % entries_.size()];
        }

    private:
        std::vector<TConversation> entries_;
        size_t next_ = 0;
        size_t size_ = 0;
    };

    struct TWatched {
        TAntId Ant;
        TExchangeTally Tally;
    };

    TExchangeTally* TallyOf(TAntId ant);
    template <class TVisit> static void VisitRecent(const TRing& ring, uint64_t now, TVisit& visit);

    TRing exchanges_;
    TRing contacts_;
    std::vector<TWatched> watched_;
};

template <class TVisit> void TConversations::ForEachRecent(uint64_t now, TVisit visit) const {
    VisitRecent(exchanges_, now, visit);
    VisitRecent(contacts_, now, visit);
}

template <class TVisit>
void TConversations::VisitRecent(const TRing& ring, uint64_t now, TVisit& visit) {
    // Oldest first, so that the search for the first one recent enough is a bisection; a
    // meeting of a tick not yet run (from a colony since replaced) is none.
    size_t low = 0;
    size_t high = ring.Size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (ring.At(middle).Tick + Span < now) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    for (size_t i = low; i < ring.Size(); ++i) {
        const TConversation& conversation = ring.At(i);
        if (conversation.Tick < now) {
            visit(conversation, now - 1 - conversation.Tick);
        }
    }
}

/*
 * Records exchanges in a fixed ring and counts those of watched ants. Each exchange overwrites the
 * slot at next_, and readers use size_, total_ and clearings_ to tell what is kept and what they
 * have already seen.
 */
#include "app/conversations.h"

// At least one slot, since At divides by the ring's size.
TConversations::TConversations(size_t bound) : entries_(std::max<size_t>(bound, 1)) {}

void TConversations::Exchanged(uint64_t tick, const THormiguita& taker, const THormiguita& teller,
                               bool stopped) {
    entries_[next_] = TConversation{tick,
                                    taker.Id,
                                    teller.Id,
                                    taker.Position.X,
                                    taker.Position.Y,
                                    teller.Position.X,
                                    teller.Position.Y,
                                    stopped};
    // With three slots, the fourth exchange overwrites slot 0 and leaves next_ at 1, size_ at 3
    // and total_ at 4; the oldest is then in slot 1.
    next_ = next_ + 1 == entries_.size() ? 0 : next_ + 1;
    size_ = std::min(size_ + 1, entries_.size());
    ++total_;
    if (watched_.empty()) {
        return;
    }
    if (TExchangeTally* tally = TallyOf(taker.Id)) {
        ++tally->Taken;
    }
    if (TExchangeTally* tally = TallyOf(teller.Id)) {
        ++tally->Given;
    }
}

void TConversations::Clear() {
    next_ = 0;
    size_ = 0;
    total_ = 0;
    // Makes earlier marks stale, so their readers start again from the first exchange.
    ++clearings_;
    for (TWatched& watched : watched_) {
        watched.Tally = {};
    }
}

void TConversations::Watch(TAntId ant) {
    // Keeps one entry per ant, with its tally back at zero.
    Unwatch(ant);
    watched_.push_back({ant, {}});
}

void TConversations::Unwatch(TAntId ant) {
    std::erase_if(watched_, [ant](const TWatched& watched) { return watched.Ant == ant; });
}

TExchangeTally TConversations::Tally(TAntId ant) const {
    for (const TWatched& watched : watched_) {
        if (watched.Ant == ant) {
            return watched.Tally;
        }
    }
    return {};
}

TExchangeTally* TConversations::TallyOf(TAntId ant) {
    for (TWatched& watched : watched_) {
        if (watched.Ant == ant) {
            return &watched.Tally;
        }
    }
    return nullptr;
}

#include "app/conversations.h"

#include <algorithm>

TConversations::TConversations(size_t exchangeBound, size_t contactBound)
    : exchanges_(std::max<size_t>(exchangeBound, 1)), contacts_(std::max<size_t>(contactBound, 1)) {
}

void TConversations::Met(uint64_t tick, const THormiguita& ant, const THormiguita& other,
                         TMeeting meeting) {
    const TConversation conversation{
        tick,           ant.Id,           other.Id,         ant.Position.X,
        ant.Position.Y, other.Position.X, other.Position.Y, meeting.Exchange,
        meeting.Contact};
    (meeting.Exchange ? exchanges_ : contacts_).Add(conversation);
    if (watched_.empty()) {
        return;
    }
    if (TExchangeTally* tally = TallyOf(ant.Id)) {
        tally->Taken += meeting.Exchange ? 1 : 0;
        tally->Contacts += meeting.Contact ? 1 : 0;
    }
    if (TExchangeTally* tally = TallyOf(other.Id)) {
        tally->Given += meeting.Exchange ? 1 : 0;
    }
}

void TConversations::Clear() {
    exchanges_.Clear();
    contacts_.Clear();
    for (TWatched& watched : watched_) {
        watched.Tally = {};
    }
}

void TConversations::Watch(TAntId ant) {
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

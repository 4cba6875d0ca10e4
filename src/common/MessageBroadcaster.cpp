/*
 * Keeps subscribers in order of arrival and free of duplicates. Each real change bumps the
 * version, which makes the handler lists built per message type stale, so the next broadcast
 * rebuilds them.
 */
#include "common/MessageBroadcaster.h"

#include <algorithm>

namespace Ziv::Broadcaster {

MessageBroadcaster& MessageBroadcaster::Instance() {
    // Never freed, so subscribers may still unsubscribe while the process shuts down.
    static MessageBroadcaster* const instance = new MessageBroadcaster();
    return *instance;
}

void MessageBroadcaster::Add(IMessageSubscriberBase& subscriber) {
    if (std::ranges::find(_subscribers, &subscriber) != _subscribers.end()) {
        return;
    }
    _subscribers.push_back(&subscriber);
    ++_version;
}

void MessageBroadcaster::Remove(IMessageSubscriberBase& subscriber) {
    const auto entry = std::ranges::find(_subscribers, &subscriber);
    if (entry == _subscribers.end()) {
        return;
    }
    _subscribers.erase(entry);
    ++_version;
}

// Ids count up from 0 in order of first use, so they serve directly as indexes.
std::size_t MessageBroadcaster::NextTypeId() {
    static std::size_t next = 0;
    return next++;
}

}  // namespace Ziv::Broadcaster

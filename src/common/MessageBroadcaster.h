#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "common/IMessageSubscriber.h"

namespace Ziv::Broadcaster {

// The process-wide publish/subscribe hub: one ordered list of subscriber objects, each listed once
// whatever message types it subscribed for. Main thread only; no locking.
class MessageBroadcaster {
public:
    // Starts with an empty list; the game uses Instance(), tests build their own.
    MessageBroadcaster() = default;
    MessageBroadcaster(const MessageBroadcaster&) = delete;
    MessageBroadcaster& operator=(const MessageBroadcaster&) = delete;

    // Created on first use and never destroyed.
    static MessageBroadcaster& Instance();

    // Appends the object unless it is already listed.
    template <MessageType T>
    void Subscribe(IMessageSubscriber<T>& subscriber) {
        Add(subscriber);
    }

    // Removes the object as a whole: it receives no message of any type afterwards.
    template <MessageType T>
    void Unsubscribe(IMessageSubscriber<T>& subscriber) {
        Remove(subscriber);
    }

    // Calls every listed handler of T in subscription order before returning. A std::bad_cast
    // from a handler is swallowed; any other exception ends the delivery and propagates.
    template <MessageType T>
    void BroadcastMessage(const T& message);

private:
    struct DispatchListBase {
        virtual ~DispatchListBase() = default;
        std::uint64_t builtAtVersion = 0;
        int deliveriesInProgress = 0;
    };

    template <MessageType T>
    struct DispatchList : DispatchListBase {
        std::vector<IMessageSubscriber<T>*> handlers;
    };

    class DeliveryScope {
    public:
        explicit DeliveryScope(DispatchListBase& list) : _list(list) {
            ++_list.deliveriesInProgress;
        }
        ~DeliveryScope() { --_list.deliveriesInProgress; }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;

    private:
        DispatchListBase& _list;
    };

    void Add(IMessageSubscriberBase& subscriber);
    void Remove(IMessageSubscriberBase& subscriber);

    static std::size_t NextTypeId();
    template <MessageType T>
    static std::size_t TypeId();

    template <MessageType T>
    DispatchList<T>& DispatchListFor();
    template <MessageType T>
    std::vector<IMessageSubscriber<T>*> CollectHandlers() const;
    template <MessageType T>
    static void Deliver(const std::vector<IMessageSubscriber<T>*>& handlers, const T& message);

    std::vector<IMessageSubscriberBase*> _subscribers;
    // Bumped on every change of _subscribers; starts above the 0 of a list never built.
    std::uint64_t _version = 1;
    // Indexed by TypeId<T>(): the listed handlers of T, rebuilt when _version moves on.
    std::vector<std::unique_ptr<DispatchListBase>> _dispatchLists;
};

// A change to the list made by a handler does not touch the delivery in progress: it still
// visits every subscriber listed when it began and skips none, newcomers included only from the
// next broadcast. A nested broadcast sees the list as it stands.
template <MessageType T>
void MessageBroadcaster::BroadcastMessage(const T& message) {
    DispatchList<T>& list = DispatchListFor<T>();
    if (list.builtAtVersion != _version) {
        if (list.deliveriesInProgress > 0) {
            Deliver(CollectHandlers<T>(), message);
            return;
        }
        list.handlers = CollectHandlers<T>();
        list.builtAtVersion = _version;
    }
    DeliveryScope scope(list);
    Deliver(list.handlers, message);
}

template <MessageType T>
std::size_t MessageBroadcaster::TypeId() {
    static const std::size_t id = NextTypeId();
    return id;
}

template <MessageType T>
MessageBroadcaster::DispatchList<T>& MessageBroadcaster::DispatchListFor() {
    const std::size_t id = TypeId<T>();
    if (id >= _dispatchLists.size()) {
        _dispatchLists.resize(id + 1);
    }
    std::unique_ptr<DispatchListBase>& slot = _dispatchLists[id];
    if (!slot) {
        slot = std::make_unique<DispatchList<T>>();
    }
    return static_cast<DispatchList<T>&>(*slot);
}

template <MessageType T>
std::vector<IMessageSubscriber<T>*> MessageBroadcaster::CollectHandlers() const {
    std::vector<IMessageSubscriber<T>*> handlers;
    for (IMessageSubscriberBase* subscriber : _subscribers) {
        if (auto* handler = dynamic_cast<IMessageSubscriber<T>*>(subscriber)) {
            handlers.push_back(handler);
        }
    }
    return handlers;
}

template <MessageType T>
void MessageBroadcaster::Deliver(const std::vector<IMessageSubscriber<T>*>& handlers,
                                 const T& message) {
    for (IMessageSubscriber<T>* handler : handlers) {
        try {
            handler->OnMessageReceived(message);
        } catch (const std::bad_cast&) {
            // A failed conversion in one handler does not keep the message from the others.
        }
    }
}

}  // namespace Ziv::Broadcaster

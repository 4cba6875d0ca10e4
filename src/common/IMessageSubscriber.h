#pragma once

#include "common/IMessage.h"

namespace Ziv::Broadcaster {

// Shared virtual base of all handler interfaces: one per object, so its address identifies the
// subscriber on the bus however many message types it handles.
class IMessageSubscriberBase {
public:
    virtual ~IMessageSubscriberBase() = default;
};

template <MessageType T>
class IMessageSubscriber : public virtual IMessageSubscriberBase {
public:
    virtual void OnMessageReceived(const T& message) = 0;
};

}  // namespace Ziv::Broadcaster

#pragma once

#include "platform/core/Component.h"
#include "platform/device/MessageQueue.h"

namespace Platform {

// Delivers the MessageQueue's messages once per frame update to the IMessageReceiver
// components of the named objects. One pump per engine, on an object that survives scene loads.
class MessagePump : public Component {
public:
    static MessagePump& Ensure(Engine& engine);

    // The first active object of that name that is not being destroyed receives it.
    static void Deliver(Engine& engine, const NativeMessage& message);

protected:
    void OnUpdate() override;
};

}  // namespace Platform

/*
 * Moves queued native messages to scene objects. Each update empties the MessageQueue and passes
 * every message to Deliver, which logs a warning when the object or a receiver for the method is
 * missing.
 */
#include "platform/device/MessagePump.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/IMessageReceiver.h"

namespace Platform {

MessagePump& MessagePump::Ensure(Engine& engine) {
    // Reusing a pump that is found makes repeated calls harmless.
    if (MessagePump* pump = engine.FindObjectOfType<MessagePump>(true)) {
        return *pump;
    }
    SceneObject& object = engine.CreateObject("MessagePump");
    engine.DontDestroyOnLoad(object);
    return object.AddComponent<MessagePump>();
}

void MessagePump::Deliver(Engine& engine, const NativeMessage& message) {
    SceneObject* object = engine.Find(message.objectName);
    if (object == nullptr) {
        Log::Warning("[NativeMessages] No object \"{}\" for {}", message.objectName,
                     message.methodName);
        return;
    }
    bool received = false;
    for (IMessageReceiver* receiver : object->GetComponents<IMessageReceiver>()) {
        // ReceiveMessage stands left of the || so that it runs for every receiver, even after one
        // has accepted the message.
        received = receiver->ReceiveMessage(message.methodName, message.argument) || received;
    }
    if (!received) {
        Log::Warning("[NativeMessages] \"{}\" has no receiver for {}", message.objectName,
                     message.methodName);
    }
}

void MessagePump::OnUpdate() {
    // The batch is taken before delivery, so a message sent by a receiver waits for the next
    // update.
    for (const NativeMessage& message : MessageQueue::TakeAll()) {
        Deliver(GetEngine(), message);
    }
}

}  // namespace Platform

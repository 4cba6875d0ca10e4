#pragma once

#include <string>
#include <vector>

namespace Platform {

struct NativeMessage {
    std::string objectName;
    std::string methodName;
    std::string argument;
};

// Messages from native code to scene objects by name. Sent from any thread; the MessagePump
// delivers them on the main thread during the frame loop, in the order they were sent.
class MessageQueue {
public:
    static void SendMessage(std::string objectName, std::string methodName, std::string argument);
    static std::vector<NativeMessage> TakeAll();
};

}  // namespace Platform

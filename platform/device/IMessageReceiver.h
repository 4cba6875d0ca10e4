#pragma once

#include <string>
#include <string_view>

namespace Platform {

// A component that answers messages sent to its scene object by name (MessageQueue).
class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;

    // False when this receiver has no method of that name.
    virtual bool ReceiveMessage(std::string_view methodName, const std::string& argument) = 0;
};

}  // namespace Platform

#pragma once

#include "platform/core/Component.h"
#include "platform/device/IMessageReceiver.h"
#include "services/PluginCallback.h"

namespace ZivGames::NativePlugins {

// The receiver of one asynchronous native call: the native side sends "OnSuccess" or "OnError"
// with one string; either fires its callback and then destroys the receiver's scene object.
class PluginListener : public Platform::Component, public Platform::IMessageReceiver {
public:
    PluginCallback Success;
    PluginCallback Error;

    void OnSuccess(const std::string& argument);
    void OnError(const std::string& argument);

    bool ReceiveMessage(std::string_view methodName, const std::string& argument) override;
};

}  // namespace ZivGames::NativePlugins

/*
 * Turns a message addressed by method name into one of two callbacks, then destroys the receiver.
 */
#include "services/PluginListener.h"

#include "platform/core/Engine.h"

namespace ZivGames::NativePlugins {

void PluginListener::OnSuccess(const std::string& argument) {
    // Fired before Destroy, because the callback is a member of this component and goes with it.
    Fire(Success, argument);
    GetEngine().Destroy(Object());
}

void PluginListener::OnError(const std::string& argument) {
    Fire(Error, argument);
    GetEngine().Destroy(Object());
}

// An unknown name returns false and leaves the receiver waiting.
bool PluginListener::ReceiveMessage(std::string_view methodName, const std::string& argument) {
    if (methodName == "OnSuccess") {
        OnSuccess(argument);
        return true;
    }
    if (methodName == "OnError") {
        OnError(argument);
        return true;
    }
    return false;
}

}  // namespace ZivGames::NativePlugins

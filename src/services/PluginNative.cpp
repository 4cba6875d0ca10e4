/*
 * Creates the scene objects that wait for native answers and names them so that native code can
 * address them by text. The name joins the method name to a hash of the wrapper's own address.
 */
#include "services/PluginNative.h"

#include <fmt/format.h>

#include <cctype>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/device/MessagePump.h"
#include "services/PluginListener.h"

namespace ZivGames::NativePlugins {

std::uint32_t PluginNative::HashCode() const {
    // The cast keeps the low 32 bits, so a name ends in at most eight hexadecimal digits.
    return static_cast<std::uint32_t>(std::hash<const void*>{}(this));
}

std::string PluginNative::CreateCallbackObject(const std::string& methodName,
                                               PluginCallback success, PluginCallback error) const {
    Platform::Engine& engine = Platform::Engine::Current();
    Platform::MessagePump::Ensure(engine);
    std::string name = ReceiverName(methodName, HashCode());
    Platform::SceneObject& receiver = engine.CreateObject(name);
    // An answer may come after a scene change; a receiver lost with the old scene could not run
    // its callback.
    engine.DontDestroyOnLoad(receiver);
    PluginListener& listener = receiver.AddComponent<PluginListener>();
    listener.Success = std::move(success);
    listener.Error = std::move(error);
    return name;
}

std::string PluginNative::ReceiverName(const std::string& methodName, std::uint32_t hashCode) {
    // Hash 0x2A gives "#002A"; longer values are not cut.
    return fmt::format("{}#{:04X}", UpperCaseFirstLetter(methodName), hashCode);
}

std::string PluginNative::UpperCaseFirstLetter(const std::string& text) {
    std::string result = text;
    if (!result.empty()) {
        // std::toupper is undefined for negative values other than EOF, hence the unsigned char.
        result[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[0])));
    }
    return result;
}

}  // namespace ZivGames::NativePlugins

#pragma once

#include <cstdint>
#include <string>

#include "services/PluginCallback.h"

namespace ZivGames::NativePlugins {

// Base of the native plugin wrappers: makes the scene objects that receive the answers of
// asynchronous calls.
class PluginNative {
public:
    virtual ~PluginNative() = default;

    // Identifies this wrapper in its receivers' names; stable for its lifetime.
    virtual std::uint32_t HashCode() const;

    // Makes a receiver, kept across scene changes, named for the method and this wrapper, and
    // returns its name. Main thread, with a current engine.
    std::string CreateCallbackObject(const std::string& methodName, PluginCallback success,
                                     PluginCallback error) const;

    // "ScheduleNotification#00A3F2C1": the method name, first letter upper-cased, "#" and the
    // hash code as at least four upper-case hexadecimal digits.
    static std::string ReceiverName(const std::string& methodName, std::uint32_t hashCode);
    // A string shorter than 2 characters is upper-cased whole, otherwise only its first one.
    static std::string UpperCaseFirstLetter(const std::string& text);
};

}  // namespace ZivGames::NativePlugins

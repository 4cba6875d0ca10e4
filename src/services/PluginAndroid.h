#pragma once

#include <map>
#include <string>

#include "platform/device/NativeClass.h"
#include "services/PluginNative.h"

namespace ZivGames::NativePlugins {

// Base of every native plugin wrapper: calls the static methods of the native class
// "<JavaPackageName>.<class name>". Exceptions of a native call reach the caller.
class PluginAndroid : public PluginNative {
public:
    // The package of the native classes, a build setting (TARROWIND_PLUGIN_PACKAGE).
    static const std::string& JavaPackageName();

    // Registers this build's native classes for the desktop, with their files in the current
    // data folder. Called once at start, after the app's folders are set.
    static void RegisterNativeClasses();

    const Platform::NativeClass& PluginClass() const { return _pluginClass; }

protected:
    explicit PluginAndroid(const std::string& javaClassName);

    void CallStaticMethod(const std::string& methodName, Platform::NativeArguments args) const;
    // T is bool or std::string.
    template <class T>
    T CallStaticMethod(const std::string& methodName, Platform::NativeArguments args) const {
        return _pluginClass.CallStatic<T>(methodName, args);
    }
    // Calls with (event name, map of the parameters, revision); the analytics form.
    void CallStaticMethod(const std::string& methodName, const std::string& eventName,
                          const std::map<std::string, std::string>& parameters,
                          int eventRevision) const;
    // Calls with (receiver name, "OnSuccess", "OnError", args...); one callback fires later.
    void CallAsyncStaticMethod(const std::string& methodName, PluginCallback successAction,
                               PluginCallback errorAction, Platform::NativeArguments args) const;

private:
    Platform::NativeClass _pluginClass;
};

}  // namespace ZivGames::NativePlugins

/*
 * Sends the calls of the wrappers to static methods of a native class whose full name is fixed at
 * construction. Synchronous calls hand their arguments straight on. An asynchronous call first
 * gets a receiver object from PluginNative, then passes that object's name along so the native
 * side can address its answer.
 */
#include "services/PluginAndroid.h"

#include "platform/device/DesktopNativeClasses.h"
#include "platform/io/AppPaths.h"

namespace ZivGames::NativePlugins {

const std::string& PluginAndroid::JavaPackageName() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static const std::string name = TARROWIND_PLUGIN_PACKAGE;
    return name;
}

void PluginAndroid::RegisterNativeClasses() {
    Platform::DesktopNativeClasses::Register(JavaPackageName(),
                                             Platform::AppPaths::Current().Data());
}

// Package "a.b" and class "C" give "a.b.C".
PluginAndroid::PluginAndroid(const std::string& javaClassName)
    : _pluginClass(JavaPackageName() + "." + javaClassName) {}

void PluginAndroid::CallStaticMethod(const std::string& methodName,
                                     Platform::NativeArguments args) const {
    _pluginClass.CallStatic(methodName, args);
}

void PluginAndroid::CallStaticMethod(const std::string& methodName, const std::string& eventName,
                                     const std::map<std::string, std::string>& parameters,
                                     int eventRevision) const {
    _pluginClass.CallStatic(methodName, {eventName, parameters, eventRevision});
}

void PluginAndroid::CallAsyncStaticMethod(const std::string& methodName,
                                          PluginCallback successAction, PluginCallback errorAction,
                                          Platform::NativeArguments args) const {
    // Made before the native call, so that even a very quick answer finds its receiver.
    const std::string receiver =
        CreateCallbackObject(methodName, std::move(successAction), std::move(errorAction));
    // The two method names must match those PluginListener::ReceiveMessage compares with.
    args.insert(args.begin(), {receiver, std::string("OnSuccess"), std::string("OnError")});
    _pluginClass.CallStatic(methodName, args);
}

}  // namespace ZivGames::NativePlugins

/*
 * Relays analytics events to the Firebase bridge class, using the same method name and argument
 * order as FasterLoggerAndroid; only the bridge class differs.
 */
#include "services/FirebaseLoggerPluginAndroid.h"

namespace ZivGames::NativePlugins {

FirebaseLoggerPluginAndroid::FirebaseLoggerPluginAndroid()
    : PluginAndroid("FirebaseLoggerPluginBridgeInterface") {}

void FirebaseLoggerPluginAndroid::LogEvent(const std::string& eventId,
                                           const std::map<std::string, std::string>& parameters,
                                           int eventRevision) {
    CallStaticMethod("LogEvent", eventId, parameters, eventRevision);
}

}  // namespace ZivGames::NativePlugins

/*
 * Sends each analytics event straight to the bridge class named in the constructor, with its id,
 * parameters and revision unchanged and in that order.
 */
#include "services/FasterLoggerAndroid.h"

namespace ZivGames::NativePlugins {

FasterLoggerAndroid::FasterLoggerAndroid() : PluginAndroid("FasterLoggerPluginBridgeInterface") {}

void FasterLoggerAndroid::LogEvent(const std::string& eventId,
                                   const std::map<std::string, std::string>& parameters,
                                   int eventRevision) {
    CallStaticMethod("LogEvent", eventId, parameters, eventRevision);
}

}  // namespace ZivGames::NativePlugins

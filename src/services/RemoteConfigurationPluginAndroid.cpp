/*
 * Forwards the defaults and the lookups to static methods of one native class. No value is kept on
 * this side, so each lookup is a fresh native call.
 */
#include "services/RemoteConfigurationPluginAndroid.h"

namespace ZivGames::NativePlugins {

RemoteConfigurationPluginAndroid::RemoteConfigurationPluginAndroid()
    : PluginAndroid("RemoteConfigurationPluginBridgeInterface") {}

void RemoteConfigurationPluginAndroid::Init(const std::string& embeddedConfiguration,
                                            float cacheExpirationHours, bool debugMode) {
    // The JSON goes over as plain text, unparsed.
    CallStaticMethod("init", {embeddedConfiguration, cacheExpirationHours, debugMode});
}

std::string RemoteConfigurationPluginAndroid::GetRemoteConfigParameter(const std::string& id) {
    return CallStaticMethod<std::string>("getRemoteConfigParameter", {id});
}

}  // namespace ZivGames::NativePlugins

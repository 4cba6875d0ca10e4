/*
 * Puts the native configuration service behind IRemoteConfigurationPlugin. The wrapper adds no
 * state of its own, so the effect of Init lies on the native side and not in this object.
 */
#pragma once

#include "services/IRemoteConfigurationPlugin.h"
#include "services/PluginAndroid.h"

namespace ZivGames::NativePlugins {

// Remote configuration through "RemoteConfigurationPluginBridgeInterface".
class RemoteConfigurationPluginAndroid : public IRemoteConfigurationPlugin, public PluginAndroid {
public:
    RemoteConfigurationPluginAndroid();

    void Init(const std::string& embeddedConfiguration, float cacheExpirationHours,
              bool debugMode) override;
    std::string GetRemoteConfigParameter(const std::string& id) override;
};

}  // namespace ZivGames::NativePlugins

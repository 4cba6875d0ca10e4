#pragma once

#include <string>

namespace ZivGames::NativePlugins {

// The device's remote configuration service.
class IRemoteConfigurationPlugin {
public:
    virtual ~IRemoteConfigurationPlugin() = default;

    // `embeddedConfiguration`: one JSON object of parameter id to value, the defaults.
    virtual void Init(const std::string& embeddedConfiguration, float cacheExpirationHours,
                      bool debugMode) = 0;
    // The value as text; empty when unknown.
    virtual std::string GetRemoteConfigParameter(const std::string& id) = 0;
};

}  // namespace ZivGames::NativePlugins

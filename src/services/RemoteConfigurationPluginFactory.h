#pragma once

#include <memory>

#include "services/IRemoteConfigurationPlugin.h"

namespace ZivGames::NativePlugins {

class RemoteConfigurationPluginFactory {
public:
    // A new wrapper per use; it holds nothing but its native class.
    static std::unique_ptr<IRemoteConfigurationPlugin> CreateRemoteConfigurationPlugin();
};

}  // namespace ZivGames::NativePlugins

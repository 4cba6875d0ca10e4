/*
 * Chooses the Android wrapper for remote configuration; the caller owns it and depends on the
 * interface alone.
 */
#include "services/RemoteConfigurationPluginFactory.h"

#include "services/RemoteConfigurationPluginAndroid.h"

namespace ZivGames::NativePlugins {

std::unique_ptr<IRemoteConfigurationPlugin>
RemoteConfigurationPluginFactory::CreateRemoteConfigurationPlugin() {
    return std::make_unique<RemoteConfigurationPluginAndroid>();
}

}  // namespace ZivGames::NativePlugins

/*
 * Creates the Android app opener and passes ownership to the caller through its interface.
 */
#include "services/ExternalAppOpennerPluginFactory.h"

#include "services/ExternalAppOpenerPluginAndroid.h"

namespace ZivGames::NativePlugins {

std::unique_ptr<IExternalAppOpenerPlugin>
ExternalAppOpennerPluginFactory::CreateExternalAppOpenerPlugin() {
    return std::make_unique<ExternalAppOpenerPluginAndroid>();
}

}  // namespace ZivGames::NativePlugins

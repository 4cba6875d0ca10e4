/*
 * Creates the Android crash reporter and passes ownership to the caller through its interface.
 */
#include "services/CrashlyticsPluginFactory.h"

#include "services/CrashlyticsPluginAndroid.h"

namespace ZivGames::NativePlugins {

std::unique_ptr<ICrashlyticsPlugin> CrashlyticsPluginFactory::CreateCrashlyticsPlugin() {
    return std::make_unique<CrashlyticsPluginAndroid>();
}

}  // namespace ZivGames::NativePlugins

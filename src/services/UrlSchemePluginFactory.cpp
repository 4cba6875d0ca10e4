/*
 * Chooses the Android wrapper for deep links; the caller owns the returned object.
 */
#include "services/UrlSchemePluginFactory.h"

#include "services/UrlSchemePluginAndroid.h"

namespace ZivGames::NativePlugins {

std::unique_ptr<IUrlSchemePlugin> UrlSchemePluginFactory::CreateUrlSchemePlugin() {
    return std::make_unique<UrlSchemePluginAndroid>();
}

}  // namespace ZivGames::NativePlugins

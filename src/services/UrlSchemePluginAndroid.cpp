/*
 * Fetches the link text from the native class on each call and returns it unchanged.
 */
#include "services/UrlSchemePluginAndroid.h"

namespace ZivGames::NativePlugins {

UrlSchemePluginAndroid::UrlSchemePluginAndroid()
    : PluginAndroid("UrlSchemePluginBridgeInterface") {}

std::string UrlSchemePluginAndroid::GetLastUrlSchemeUsed() {
    return CallStaticMethod<std::string>("getLastUrlSchemeUsed", {});
}

}  // namespace ZivGames::NativePlugins

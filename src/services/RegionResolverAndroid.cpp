/*
 * Asks the native class for the country code synchronously and returns its text unchanged, keeping
 * no copy.
 */
#include "services/RegionResolverAndroid.h"

namespace ZivGames::NativePlugins {

RegionResolverAndroid::RegionResolverAndroid()
    : PluginAndroid("RegionResolverPluginBridgeInterface") {}

std::string RegionResolverAndroid::RetrieveDeviceLocationCode() {
    return CallStaticMethod<std::string>("retrieveDeviceLocationCode", {});
}

}  // namespace ZivGames::NativePlugins

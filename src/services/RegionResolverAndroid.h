/*
 * Gives holders of an IRegionResolver the native country lookup, with PluginAndroid supplying the
 * class name and the call.
 */
#pragma once

#include "services/IRegionResolver.h"
#include "services/PluginAndroid.h"

namespace ZivGames::NativePlugins {

// The device's country through "RegionResolverPluginBridgeInterface".
class RegionResolverAndroid : public IRegionResolver, public PluginAndroid {
public:
    RegionResolverAndroid();

    std::string RetrieveDeviceLocationCode() override;
};

}  // namespace ZivGames::NativePlugins

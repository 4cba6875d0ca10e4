/*
 * Chooses the Android resolver; the caller owns the result and sees only the interface.
 */
#include "services/RegionResolverFactory.h"

#include "services/RegionResolverAndroid.h"

namespace ZivGames::NativePlugins {

std::unique_ptr<IRegionResolver> RegionResolverFactory::CreateRegionResolver() {
    return std::make_unique<RegionResolverAndroid>();
}

}  // namespace ZivGames::NativePlugins

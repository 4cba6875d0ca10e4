#pragma once

#include <memory>

#include "services/IRegionResolver.h"

namespace ZivGames::NativePlugins {

class RegionResolverFactory {
public:
    // A new wrapper per use; it holds nothing but its native class.
    static std::unique_ptr<IRegionResolver> CreateRegionResolver();
};

}  // namespace ZivGames::NativePlugins

#pragma once

#include <memory>

#include "assets/AssetBundleSetupResolverInterface.h"

namespace ZivGames::AssetBundleSystem {

class AssetBundleSetupResolverFactory {
public:
    AssetBundleSetupResolverFactory() = delete;

    // Builds without NDEBUG.
    static constexpr bool IsDebugBuild() {
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }

    // The development resolver in a debug build, the production one otherwise.
    static std::unique_ptr<AssetBundleSetupResolverInterface> CreateAssetBundleSetupResolver();
};

}  // namespace ZivGames::AssetBundleSystem

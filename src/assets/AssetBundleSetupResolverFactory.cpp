/*
 * Chooses where the bundle host and version come from, by build type. The test is an ordinary if,
 * so both resolver classes must compile in either build.
 */
#include "assets/AssetBundleSetupResolverFactory.h"

#include "assets/AssetBundleSetupResolverDevelopment.h"
#include "assets/AssetBundleSetupResolverProduction.h"
#include "platform/core/Log.h"

namespace ZivGames::AssetBundleSystem {

std::unique_ptr<AssetBundleSetupResolverInterface>
AssetBundleSetupResolverFactory::CreateAssetBundleSetupResolver() {
    if (IsDebugBuild()) {
        // Logged before construction, so it precedes any read error the resolver logs.
        Platform::Log::Info("[AssetBundleHostResolverFactory] Development set-up");
        return std::make_unique<AssetBundleSetupResolverDevelopment>();
    }
    Platform::Log::Info("[AssetBundleHostResolverFactory] Production set-up");
    return std::make_unique<AssetBundleSetupResolverProduction>();
}

}  // namespace ZivGames::AssetBundleSystem

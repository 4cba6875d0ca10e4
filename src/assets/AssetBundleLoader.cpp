/*
 * Checks the name and looks the bundle up in the cache at construction, so a non-null _assetBundle
 * right afterwards means the cache already held it.
 */
#include "assets/AssetBundleLoader.h"

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleUtils.h"

namespace ZivGames::AssetBundleSystem {

AssetBundleLoader::AssetBundleLoader(std::string assetBundleName)
    : _assetBundleName(std::move(assetBundleName)) {
    AssetBundleUtils::CheckBundleName(_assetBundleName);
    _assetBundle = AssetBundleCache::GetCachedAssetBundle(_assetBundleName);
}

void AssetBundleLoader::AddAssetBundleToCache(
    const std::string& assetBundleName, const std::shared_ptr<Platform::AssetBundle>& assetBundle) {
    // A null bundle is passed over and never becomes a cache entry.
    if (assetBundle != nullptr) {
        AssetBundleCache::CacheAssetBundle(assetBundleName, assetBundle);
    }
}

}  // namespace ZivGames::AssetBundleSystem

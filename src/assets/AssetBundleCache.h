#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assets/AssetBundleRef.h"

namespace Platform {
class AssetBundle;
class AssetTable;
}  // namespace Platform

namespace ZivGames::AssetBundleSystem {

// The process-wide table of loaded bundles by name, with the asset paths each holds and its
// reference count. A cached bundle is mounted in the current engine's asset table, so assets
// found there by name come from it, and unmounted when it is unloaded. Main thread only.
class AssetBundleCache {
public:
    AssetBundleCache() = delete;

    // Also true for any name while bundles are disabled.
    static bool IsAssetBundleCached(std::string_view assetBundleName);
    // Null when the name is not cached.
    static std::shared_ptr<Platform::AssetBundle> GetCachedAssetBundle(
        std::string_view assetBundleName);
    // The first bundle, in the order they were cached, that lists a file of that name without
    // its folders, in any case. Throws AssetNotFoundException.
    static std::string GetAssetBundleNameByAssetName(std::string_view assetName);
    // The same comparison over one bundle; false when it has no list.
    static bool AssetBundleHasAsset(std::string_view assetBundleName, std::string_view assetName);

    // Stores the bundle with one reference, replacing an earlier entry of the name.
    static void CacheAssetBundle(const std::string& assetBundleName,
                                 std::shared_ptr<Platform::AssetBundle> assetBundle);
    // Lists the asset paths of a present bundle that is not a scene bundle.
    static void AddAssetNames(const std::string& assetBundleName,
                              const std::shared_ptr<Platform::AssetBundle>& assetBundle);
    // Gives the cached bundle one more user; false when the name is not cached.
    static bool AddReference(std::string_view assetBundleName);

    // Removes one reference; at none the bundle and every asset loaded from it are unloaded.
    static void UnloadAssetBundle(const std::string& assetBundleName);
    // Removes one reference from every cached bundle.
    static void UnloadAll();

    // The cached names in alphabetical order, and one bundle's count (0 when not cached).
    static std::vector<std::string> CachedAssetBundleNames();
    static int ReferenceCount(std::string_view assetBundleName);

private:
    struct Entry {
        AssetBundleRef ref;
        Platform::AssetTable* mountedIn;
    };
    using AssetNameList = std::pair<std::string, std::vector<std::string>>;

    static void Mount(Entry& entry);
    static void Unmount(Entry& entry);
    static const std::vector<std::string>* AssetNames(std::string_view assetBundleName);

    static inline std::map<std::string, Entry, std::less<>> _cachedAssetBundles;
    // In the order the bundles were cached: lookups take the first match.
    static inline std::vector<AssetNameList> _assetNames;
};

}  // namespace ZivGames::AssetBundleSystem

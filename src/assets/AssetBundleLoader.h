#pragma once

#include <memory>
#include <string>

namespace Platform {
class AssetBundle;
}

namespace ZivGames::AssetBundleSystem {

// Brings one bundle into the cache. Poll IsDone once per frame after Start; a bundle the cache
// already held at construction is not loaded again.
class AssetBundleLoader {
public:
    // Throws InvalidAssetBundleException for a name that would leave its folder.
    explicit AssetBundleLoader(std::string assetBundleName);
    virtual ~AssetBundleLoader() = default;
    AssetBundleLoader(const AssetBundleLoader&) = delete;
    AssetBundleLoader& operator=(const AssetBundleLoader&) = delete;

    virtual void Start() = 0;
    virtual bool IsDone() = 0;
    // 0..1
    virtual float GetProgress() = 0;
    // Empty when there is none.
    virtual std::string GetError() = 0;
    // Null when no bundle came out.
    virtual std::shared_ptr<Platform::AssetBundle> GetAssetBundle() = 0;
    virtual void Cleanup() = 0;

    const std::string& AssetBundleName() const { return _assetBundleName; }

protected:
    // Caches a bundle that is present.
    static void AddAssetBundleToCache(const std::string& assetBundleName,
                                      const std::shared_ptr<Platform::AssetBundle>& assetBundle);

    std::string _assetBundleName;
    std::shared_ptr<Platform::AssetBundle> _assetBundle;
};

}  // namespace ZivGames::AssetBundleSystem

#pragma once

#include <memory>
#include <string>

#include "assets/AssetBundleLoader.h"
#include "platform/assets/BundleDownloadCache.h"

namespace ZivGames::AssetBundleSystem {

// Gets a bundle through the versioned bundle download cache, which downloads url + name only
// when it holds no copy under the hash.
class CachedAssetBundleLoader : public AssetBundleLoader {
public:
    // `hash`: the bundle's 128-bit content hash as 32 hex digits.
    CachedAssetBundleLoader(std::string assetBundleName, std::string hash, std::string url);
    ~CachedAssetBundleLoader() override;

    // Asks the download cache unless the bundle is cached.
    void Start() override;
    bool IsDone() override;
    float GetProgress() override;
    std::string GetError() override;
    // Once done without error: the bundle the download cache produced, cached.
    std::shared_ptr<Platform::AssetBundle> GetAssetBundle() override;
    // Releases the request.
    void Cleanup() override;

    const std::string& Hash() const { return _hash; }

private:
    std::string _hash;
    std::string _url;
    std::unique_ptr<Platform::BundleDownloadCache::Request> _request;
};

}  // namespace ZivGames::AssetBundleSystem

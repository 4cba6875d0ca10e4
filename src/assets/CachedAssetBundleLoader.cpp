/*
 * Fetches one bundle through the download cache. Start makes a request unless the bundle is
 * already in AssetBundleCache, the caller polls IsDone, and GetAssetBundle then takes the result
 * and shares it through that cache.
 */
#include "assets/CachedAssetBundleLoader.h"

#include "assets/AssetBundleCache.h"
#include "platform/assets/AssetBundle.h"

namespace ZivGames::AssetBundleSystem {

CachedAssetBundleLoader::CachedAssetBundleLoader(std::string assetBundleName, std::string hash,
                                                 std::string url)
    : AssetBundleLoader(std::move(assetBundleName)), _hash(std::move(hash)), _url(std::move(url)) {}

CachedAssetBundleLoader::~CachedAssetBundleLoader() = default;

void CachedAssetBundleLoader::Start() {
    if (!AssetBundleCache::IsAssetBundleCached(_assetBundleName)) {
        _request = std::make_unique<Platform::BundleDownloadCache::Request>(_url + _assetBundleName,
                                                                            _hash);
    }
}

bool CachedAssetBundleLoader::IsDone() {
    // No request counts as done: before Start, after Cleanup, or when Start found the bundle
    // cached.
    return _request == nullptr || _request->IsDone();
}

float CachedAssetBundleLoader::GetProgress() {
    return _request == nullptr ? 1.0f : _request->DownloadProgress();
}

std::string CachedAssetBundleLoader::GetError() {
    return _request != nullptr && _request->IsDone() ? _request->Error() : std::string();
}

std::shared_ptr<Platform::AssetBundle> CachedAssetBundleLoader::GetAssetBundle() {
    // Must run before Cleanup, which drops the request the bundle comes from. The null check keeps
    // later calls from adding the bundle to the cache again.
    if (_assetBundle == nullptr && _request != nullptr && IsDone() && GetError().empty()) {
        _assetBundle = _request->Bundle();
        AddAssetBundleToCache(_assetBundleName, _assetBundle);
    }
    return _assetBundle;
}

void CachedAssetBundleLoader::Cleanup() {
    _request.reset();
}

}  // namespace ZivGames::AssetBundleSystem

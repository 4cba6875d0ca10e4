/*
 * Downloads one bundle over HTTP. Start sends the request unless the bundle is already cached, the
 * caller polls IsDone, and the first GetAssetBundle after success decodes the bytes, caches the
 * bundle and writes the file. Cleanup drops the request, so it has to come after that call.
 */
#include "assets/RemoteAssetBundleDownloader.h"

#include "assets/AssetBundleCache.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/HttpRequest.h"

namespace ZivGames::AssetBundleSystem {

RemoteAssetBundleDownloader::RemoteAssetBundleDownloader(std::string assetBundleName,
                                                         std::string url,
                                                         std::filesystem::path pathToPersist)
    : AssetBundleLoader(std::move(assetBundleName)),
      _url(std::move(url)),
      _pathToPersist(std::move(pathToPersist)) {}

RemoteAssetBundleDownloader::~RemoteAssetBundleDownloader() = default;

void RemoteAssetBundleDownloader::Start() {
    if (!AssetBundleCache::IsAssetBundleCached(_assetBundleName)) {
        _request = std::make_unique<Platform::HttpRequest>(_url + _assetBundleName);
    }
}

bool RemoteAssetBundleDownloader::IsDone() {
    // Also true before Start and after Cleanup, since both leave no request.
    return _request == nullptr || _request->IsDone();
}

float RemoteAssetBundleDownloader::GetProgress() {
    return _request == nullptr ? 1.0f : _request->DownloadProgress();
}

std::string RemoteAssetBundleDownloader::GetError() {
    return _request != nullptr && _request->IsDone() ? _request->Error() : std::string();
}

std::shared_ptr<Platform::AssetBundle> RemoteAssetBundleDownloader::GetAssetBundle() {
    if (_assetBundle == nullptr && !_received && IsDone() && GetError().empty() &&
        _request != nullptr) {
        // Set before decoding, so that damaged bytes are decoded and logged once, not on every
        // later call.
        _received = true;
        LoadReceivedBundle();
    }
    return _assetBundle;
}

void RemoteAssetBundleDownloader::Cleanup() {
    _request.reset();
}

void RemoteAssetBundleDownloader::LoadReceivedBundle() {
    const std::vector<std::uint8_t>& bytes = _request->Bytes();
    try {
        _assetBundle = Platform::AssetBundle::LoadFromMemory(bytes);
    } catch (const Platform::InvalidBundle& damaged) {
        Platform::Log::Error("[AssetBundleLoader] {}{} is not a bundle: {}", _url, _assetBundleName,
                             damaged.what());
        // GetError stays empty here, because the transfer itself worked; callers must check the
        // bundle for null as well. Returning now also keeps the damaged bytes off the device.
        return;
    }
    AddAssetBundleToCache(_assetBundleName, _assetBundle);
    std::string error;
    // A failed write is only logged: the bundle is already in memory and cached, so it stays
    // usable.
    if (!Platform::WriteFileAtomically(_pathToPersist, bytes, &error)) {
        Platform::Log::Error("[AssetBundleLoader] {} not kept: {}", _assetBundleName, error);
    }
}

}  // namespace ZivGames::AssetBundleSystem

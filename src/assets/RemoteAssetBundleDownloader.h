#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "assets/AssetBundleLoader.h"

namespace Platform {
class HttpRequest;
}

namespace ZivGames::AssetBundleSystem {

// Downloads a bundle from url + name and keeps a copy of its bytes on the device.
class RemoteAssetBundleDownloader : public AssetBundleLoader {
public:
    RemoteAssetBundleDownloader(std::string assetBundleName, std::string url,
                                std::filesystem::path pathToPersist);
    ~RemoteAssetBundleDownloader() override;

    // Sends the request unless the bundle is cached.
    void Start() override;
    bool IsDone() override;
    float GetProgress() override;
    std::string GetError() override;
    // Once done without error: the bundle made from the received bytes, cached and written to
    // the path to persist. Bytes that are not a bundle are logged and give null.
    std::shared_ptr<Platform::AssetBundle> GetAssetBundle() override;
    // Releases the request.
    void Cleanup() override;

private:
    void LoadReceivedBundle();

    std::string _url;
    std::filesystem::path _pathToPersist;
    std::unique_ptr<Platform::HttpRequest> _request;
    bool _received = false;
};

}  // namespace ZivGames::AssetBundleSystem

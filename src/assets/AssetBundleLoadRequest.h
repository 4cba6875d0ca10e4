#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "assets/AssetBundleLoader.h"
#include "assets/PollableSequence.h"

namespace ZivGames::AssetBundleSystem {

// The load of one bundle from a folder, polled once per frame. The file loader is done at
// once, so the first poll decides.
class AssetBundleLoadRequest : public PollableSequence {
public:
    using ProgressAction = std::function<void(float)>;

    // Starts a FileAssetBundleLoader for base path + name. A bundle name that would leave the
    // folder throws InvalidAssetBundleException here; other errors of the start leave the
    // request without a loader.
    AssetBundleLoadRequest(std::string assetBundleName, const std::string& basePath,
                           ProgressAction progressAction);

    // Throws AssetBundleNetworkException when no bundle came out (the loader's error, or
    // "Invalid Bundle: " and the name), and the InvalidAssetBundleException of a damaged file.
    bool MoveNext() override;
    bool IsDone() const { return _isDone; }
    // Null until done without error.
    std::shared_ptr<Platform::AssetBundle> AssetBundle() const;

private:
    void Finish();
    [[noreturn]] void Fail();

    bool _isDone = false;
    std::string _assetBundleName;
    std::unique_ptr<AssetBundleLoader> _downloader;
    ProgressAction _progressAction;
    std::exception_ptr _startError;
};

}  // namespace ZivGames::AssetBundleSystem

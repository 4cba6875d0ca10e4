#pragma once

#include <functional>
#include <string>

#include "assets/CheckedTask.h"
#include "platform/core/SingleInstance.h"

namespace ZivGames::AssetBundleSystem {

// Knows the three bundle locations (in the app package, downloaded to the device, on the asset
// server) and loads bundles into the cache. Version and server are fixed at creation.
class AssetBundleManager : public Platform::SingleInstance<AssetBundleManager> {
public:
    using ProgressCallback = std::function<void(float)>;
    using FinishedCallback = std::function<void()>;

    // Makes sure the bundle is cached, from the embedded or the local folder; with bundles
    // disabled or the bundle cached already it only calls onFinished. A failure is thrown out of
    // the task without calling onFinished: AssetBundleNetworkException for a missing file,
    // InvalidAssetBundleException for a damaged file or a name that would leave the folder.
    // Awaited, the error reaches the awaiting task. Either callback may be absent.
    CheckedTask LoadLocalAssetBundle(std::string assetBundleName, bool embedded,
                                     ProgressCallback progressCallback = {},
                                     FinishedCallback onFinished = {});
    void UnloadBundle(const std::string& assetBundleName);
    void UnloadAllAssetBundles();

    // Each ends in "/". Local: <data>/AssetBundles/, or the embedded path with embedded bundles.
    std::string LocalAssetBundleBasePath() const;
    // <packaged data>/EmbeddedAssetBundles/<version>/
    std::string EmbeddedAssetBundleBasePath() const;
    // The same for a version, for tools that read the built-in bundles without a manager.
    static std::string EmbeddedAssetBundleBasePath(const std::string& version);
    // <server>/Android/<version>/
    std::string RemoteAssetBundleBasePath() const;

    bool IsDisabledBundles() const { return _isDisabledBundles; }
    bool IsEmbeddedBundles() const { return _isEmbeddedBundles; }
    const std::string& AssetBundleVersion() const { return _assetBundleVersion; }

    // "_isDisabledBundles", "_isEmbeddedBundles".
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    Platform::Task Load(std::string assetBundleName, bool embedded,
                        ProgressCallback progressCallback, FinishedCallback onFinished,
                        std::shared_ptr<CheckedTask::Outcome> outcome);
    static void LoadInsidePackage(const std::string& assetBundleName, const std::string& basePath);
    void CreateLocalFolder() const;

    std::string _assetBundleVersion;
    std::string _baseAssetBundleUrl;
    bool _isDisabledBundles = false;
    bool _isEmbeddedBundles = false;
};

}  // namespace ZivGames::AssetBundleSystem

#pragma once

#include <filesystem>
#include <string>

#include "assets/AssetBundleLoader.h"

namespace ZivGames::AssetBundleSystem {

// Loads a bundle from a file at once, in Start, when the file exists.
class FileAssetBundleLoader : public AssetBundleLoader {
public:
    // The file is the base path followed by the name.
    FileAssetBundleLoader(std::string assetBundleName, const std::string& basePath);

    // Throws InvalidAssetBundleException, naming the file and the reason, for a file that is
    // not a bundle.
    void Start() override;
    bool IsDone() override { return _isDone; }
    float GetProgress() override { return _isDone ? 1.0f : 0.0f; }
    std::string GetError() override { return {}; }
    std::shared_ptr<Platform::AssetBundle> GetAssetBundle() override { return _assetBundle; }
    void Cleanup() override {}

    const std::filesystem::path& FilePath() const { return _filePath; }

private:
    std::filesystem::path _filePath;
    bool _isDone = false;
};

}  // namespace ZivGames::AssetBundleSystem

/*
 * Loads a bundle from disk within Start, so there is nothing to poll; a missing file shows only as
 * a null bundle, without an error text.
 */
#include "assets/FileAssetBundleLoader.h"

#include <fmt/format.h>

#include <system_error>

#include "assets/AssetBundleCache.h"
#include "assets/InvalidAssetBundleException.h"
#include "platform/assets/AssetBundle.h"

namespace ZivGames::AssetBundleSystem {

// The name is appended as it is, so the base path must end with its separator: "data/" and "ui"
// give "data/ui", but "data" gives "dataui".
FileAssetBundleLoader::FileAssetBundleLoader(std::string assetBundleName,
                                             const std::string& basePath)
    : AssetBundleLoader(std::move(assetBundleName)), _filePath(basePath + _assetBundleName) {}

void FileAssetBundleLoader::Start() {
    _isDone = true;
    std::error_code error;
    // With the error_code overload, a path that cannot be queried counts as missing instead of
    // throwing.
    if (AssetBundleCache::IsAssetBundleCached(_assetBundleName) ||
        !std::filesystem::is_regular_file(_filePath, error)) {
        return;
    }
    try {
        _assetBundle = Platform::AssetBundle::LoadFromFile(_filePath);
    } catch (const Platform::InvalidBundle& damaged) {
        throw InvalidAssetBundleException(fmt::format("Invalid AssetBundle \"{}\" in {}: {}",
                                                      _assetBundleName, _filePath.string(),
                                                      damaged.what()));
    }
    AddAssetBundleToCache(_assetBundleName, _assetBundle);
}

}  // namespace ZivGames::AssetBundleSystem

/*
 * Helpers for bundle loading: a frame-by-frame wait that gives up silently at its time limit, and
 * a check on names.
 */
#include "assets/AssetBundleUtils.h"

#include <fmt/format.h>

#include "assets/InvalidAssetBundleException.h"
#include "platform/assets/BundleDownloadCache.h"
#include "platform/core/Engine.h"

namespace ZivGames::AssetBundleSystem {

Platform::Task AssetBundleUtils::WaitForBundleCache(float timeout) {
    float waited = 0;
    // A timeout of 0 or less returns without waiting a frame.
    while (!Platform::BundleDownloadCache::Ready() && waited < timeout) {
        co_await Platform::WaitOneFrame();
        waited += Platform::Engine::Current().Time().deltaTime;
    }
}

void AssetBundleUtils::CheckBundleName(std::string_view assetBundleName) {
    // The explicit length 3 keeps the NUL in the searched set; a plain literal would end before
    // it.
    const bool unsafe =
        assetBundleName.empty() || assetBundleName == "." || assetBundleName == ".." ||
        assetBundleName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
    if (unsafe) {
        throw InvalidAssetBundleException(fmt::format(
            "Invalid AssetBundle name \"{}\": it must be a plain file name", assetBundleName));
    }
}

}  // namespace ZivGames::AssetBundleSystem

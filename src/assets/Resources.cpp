/*
 * Finds assets by name in the bundles held by AssetBundleCache and loads them at once or over
 * several frames. Every path ends in BundleHolding, which logs and gives null when the bundle is
 * not cached or lacks the asset. The two ways differ for a name no bundle lists: Load lets
 * AssetNotFoundException through, while LoadAsync logs it and completes with null.
 */
#include "assets/Resources.h"

#include <fmt/format.h>

#include <optional>

#include "assets/AssetBundleCache.h"
#include "assets/AssetNotFoundException.h"
#include "assets/InvalidAssetBundleException.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Log.h"

namespace ZivGames::AssetBundleSystem {
namespace {

// The cached bundle when it holds the asset; else logs why not and gives null.
std::shared_ptr<Platform::AssetBundle> BundleHolding(std::string_view assetName,
                                                     std::string_view assetBundleName) {
    std::shared_ptr<Platform::AssetBundle> bundle =
        AssetBundleCache::GetCachedAssetBundle(assetBundleName);
    if (bundle == nullptr || !bundle->Contains(assetName)) {
        Platform::Log::Error("{0} Asset \"{1}\" should be available in \"{2}\" bundle.",
                             Resources::LogTag, assetName, assetBundleName);
        return nullptr;
    }
    return bundle;
}

// Turns the lookup's exception into an empty result, so that LoadAsync can still reach its
// callback.
std::optional<std::string> BundleNameFor(const std::string& assetName) {
    try {
        return AssetBundleCache::GetAssetBundleNameByAssetName(assetName);
    } catch (const AssetNotFoundException&) {
        Platform::Log::Error("{0} No Asset Bundle found for \"{1}\".", Resources::LogTag,
                             assetName);
        return std::nullopt;
    }
}

void Complete(const Resources::CompleteCallback<Platform::Asset>& onComplete,
              std::shared_ptr<Platform::Asset> asset) {
    // Calling an empty std::function would throw, and the callback is optional.
    if (onComplete) {
        onComplete(std::move(asset));
    }
}

}  // namespace

std::shared_ptr<Platform::Asset> Resources::Load(std::string_view assetName,
                                                 const std::type_info& kind) {
    return LoadFromAssetBundle(assetName,
                               AssetBundleCache::GetAssetBundleNameByAssetName(assetName), kind);
}

std::shared_ptr<Platform::Asset> Resources::Load(std::string_view assetName,
                                                 std::string_view assetBundleName,
                                                 const std::type_info& kind) {
    // The bundle name is only a first choice. If "forest" is given but does not have "Tree", the
    // lookup by asset name may still find it in "common"; if that fails too, it throws.
    if (AssetBundleCache::AssetBundleHasAsset(assetBundleName, assetName)) {
        return LoadFromAssetBundle(assetName, assetBundleName, kind);
    }
    return Load(assetName, kind);
}

std::shared_ptr<Platform::Asset> Resources::LoadFromAssetBundle(std::string_view assetName,
                                                                std::string_view assetBundleName,
                                                                const std::type_info& kind) {
    if (assetBundleName.empty()) {
        return nullptr;
    }
    const std::shared_ptr<Platform::AssetBundle> bundle = BundleHolding(assetName, assetBundleName);
    if (bundle == nullptr) {
        return nullptr;
    }
    try {
        return bundle->LoadAsset(assetName, kind);
    } catch (const Platform::InvalidBundle& damaged) {
        // Callers see the game's own exception type, with the bundle's name added to the reason.
        throw InvalidAssetBundleException(
            fmt::format("Invalid AssetBundle \"{}\": {}", assetBundleName, damaged.what()));
    }
}

Platform::Task Resources::LoadAsync(std::string assetName, const std::type_info& kind,
                                    CompleteCallback<Platform::Asset> onComplete,
                                    ProgressCallback onProgress) {
    const std::optional<std::string> bundleName = BundleNameFor(assetName);
    // Held by the coroutine across frames, so the bundle stays alive until the load ends, even if
    // the cache lets go of it.
    const std::shared_ptr<Platform::AssetBundle> bundle =
        bundleName ? BundleHolding(assetName, *bundleName) : nullptr;
    if (bundle == nullptr) {
        Complete(onComplete, nullptr);
        co_return;
    }
    const std::shared_ptr<Platform::AssetBundleRequest> request =
        bundle->LoadAssetAsync(assetName, kind);
    // Progress is reported only while the load is unfinished, so a load that is done at once
    // reports none, and callers should take completion from onComplete.
    while (!request->IsDone()) {
        if (onProgress) {
            onProgress(request->Progress());
        }
        co_await Platform::WaitOneFrame();
    }
    Complete(onComplete, request->Asset());
}

}  // namespace ZivGames::AssetBundleSystem

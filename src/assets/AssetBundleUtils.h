#pragma once

#include <string_view>

#include "platform/core/Task.h"

namespace ZivGames::AssetBundleSystem {

class AssetBundleUtils {
public:
    AssetBundleUtils() = delete;

    // Waits one frame at a time until the versioned bundle download cache is ready, or until
    // `timeout` seconds of frame time have passed.
    static Platform::Task WaitForBundleCache(float timeout);

    // Throws InvalidAssetBundleException for a bundle name that would leave its folder or
    // address: empty, "." or "..", or holding a folder separator or a NUL.
    static void CheckBundleName(std::string_view assetBundleName);
};

}  // namespace ZivGames::AssetBundleSystem

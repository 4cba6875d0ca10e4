#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/Asset.h"
#include "platform/core/Task.h"

namespace ZivGames::AssetBundleSystem {

// Turns an asset name into an asset loaded from the cached bundles. T is an asset class
// (Platform::Asset takes any kind); a scene object template is loaded as Platform::Template,
// whose components exist once it is instantiated.
class Resources {
public:
    Resources() = delete;

    static constexpr std::string_view LogTag = "[Resources]";

    template <class T>
    using CompleteCallback = std::function<void(std::shared_ptr<T>)>;
    using ProgressCallback = std::function<void(float)>;

    // From the bundle that lists the name. Throws AssetNotFoundException when none does, and
    // InvalidAssetBundleException when the asset's entry is damaged.
    template <std::derived_from<Platform::Asset> T>
    static std::shared_ptr<T> Load(std::string_view assetName) {
        return std::dynamic_pointer_cast<T>(Load(assetName, typeid(T)));
    }
    // From the named bundle when it lists the asset, else as Load(assetName).
    template <std::derived_from<Platform::Asset> T>
    static std::shared_ptr<T> Load(std::string_view assetName, std::string_view assetBundleName) {
        return std::dynamic_pointer_cast<T>(Load(assetName, assetBundleName, typeid(T)));
    }
    // Null, with the error logged, when the bundle is not cached or lacks the asset.
    template <std::derived_from<Platform::Asset> T>
    static std::shared_ptr<T> LoadFromAssetBundle(std::string_view assetName,
                                                  std::string_view assetBundleName) {
        return std::dynamic_pointer_cast<T>(
            LoadFromAssetBundle(assetName, assetBundleName, typeid(T)));
    }
    // Calls onComplete exactly once, with the asset or null (failures are logged), and
    // onProgress with the load's progress once per frame while it runs.
    template <std::derived_from<Platform::Asset> T>
    static Platform::Task LoadAsync(std::string assetName, CompleteCallback<T> onComplete,
                                    ProgressCallback onProgress = {}) {
        return LoadAsync(
            std::move(assetName), typeid(T),
            [onComplete = std::move(onComplete)](std::shared_ptr<Platform::Asset> asset) {
                if (onComplete) {
                    onComplete(std::dynamic_pointer_cast<T>(std::move(asset)));
                }
            },
            std::move(onProgress));
    }

    static std::shared_ptr<Platform::Asset> Load(std::string_view assetName,
                                                 const std::type_info& kind);
    static std::shared_ptr<Platform::Asset> Load(std::string_view assetName,
                                                 std::string_view assetBundleName,
                                                 const std::type_info& kind);
    static std::shared_ptr<Platform::Asset> LoadFromAssetBundle(std::string_view assetName,
                                                                std::string_view assetBundleName,
                                                                const std::type_info& kind);
    static Platform::Task LoadAsync(std::string assetName, const std::type_info& kind,
                                    CompleteCallback<Platform::Asset> onComplete,
                                    ProgressCallback onProgress);
};

}  // namespace ZivGames::AssetBundleSystem

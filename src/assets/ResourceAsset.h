#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "assets/ResourceInfo.h"
#include "assets/Resources.h"

namespace ZivGames::AssetBundleSystem {

// A reference to an asset in a bundle, set in a scene or a data asset.
class ResourceAsset {
public:
    ResourceAsset() = default;
    explicit ResourceAsset(ResourceInfo info) : _info(std::move(info)) {}

    // Nothing when no info was set.
    const std::optional<ResourceInfo>& Info() const { return _info; }
    // No info, or an info without an asset id.
    bool IsEmpty() const { return !_info || _info->AssetGuid().empty(); }

    // Resources::Load<T>(asset name, bundle name); null without info.
    template <std::derived_from<Platform::Asset> T>
    std::shared_ptr<T> Asset() const {
        return _info ? Resources::Load<T>(_info->AssetName(), _info->AssetBundleName()) : nullptr;
    }
    // Runs Resources::LoadAsync<T> with the asset name alone, waits for it, then calls
    // onComplete once with the asset or null.
    template <std::derived_from<Platform::Asset> T>
    Platform::Task AsyncAsset(Resources::CompleteCallback<T> onComplete,
                              Resources::ProgressCallback onProgress = {}) const {
        return LoadAsync<T>(_info ? _info->AssetName() : std::string(), std::move(onComplete),
                            std::move(onProgress));
    }

    // "_info": {"_assetGuid", "_assetBundleName", "_assetName"}.
    void VisitFields(Platform::FieldVisitor& visitor);

private:
    // Takes the name by value: the task may outlive this reference.
    template <class T>
    static Platform::Task LoadAsync(std::string assetName,
                                    Resources::CompleteCallback<T> onComplete,
                                    Resources::ProgressCallback onProgress) {
        auto result = std::make_shared<std::shared_ptr<T>>();
        if (!assetName.empty()) {
            // A named task: g++ 12 destroys a lambda temporary of a co_await expression twice.
            Platform::Task load = Resources::LoadAsync<T>(
                std::move(assetName), [result](std::shared_ptr<T> asset) { *result = asset; },
                std::move(onProgress));
            co_await std::move(load);
        }
        if (onComplete) {
            onComplete(*result);
        }
    }

    std::optional<ResourceInfo> _info;
};

}  // namespace ZivGames::AssetBundleSystem

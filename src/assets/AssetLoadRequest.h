#pragma once

#include <fmt/format.h>

#include <concepts>
#include <memory>
#include <string_view>

#include "assets/InvalidAssetBundleException.h"
#include "assets/PollableSequence.h"
#include "platform/assets/AssetBundle.h"

namespace ZivGames::AssetBundleSystem {

// The asynchronous load of one asset of a bundle as a T, polled once per frame.
template <std::derived_from<Platform::Asset> T>
class AssetLoadRequest : public PollableSequence {
public:
    // Throws InvalidAssetBundleException without a bundle.
    AssetLoadRequest(const std::shared_ptr<Platform::AssetBundle>& assetBundle,
                     std::string_view assetName) {
        if (assetBundle == nullptr) {
            throw InvalidAssetBundleException(
                fmt::format("Invalid AssetBundle \"{}\" is null", assetName));
        }
        _request = assetBundle->LoadAssetAsync(assetName, typeid(T));
    }

    // False once the load is done.
    bool MoveNext() override { return !_request->IsDone(); }
    // Null until done, and when the asset is missing or not a T.
    std::shared_ptr<T> Asset() const {
        return _request->IsDone() ? _request->template Asset<T>() : nullptr;
    }

private:
    std::shared_ptr<Platform::AssetBundleRequest> _request;
};

}  // namespace ZivGames::AssetBundleSystem

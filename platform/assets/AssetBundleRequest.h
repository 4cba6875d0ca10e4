#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Asset.h"

namespace Platform {

class AssetBundle;

// An asset loading in the background: a worker thread reads the entry's bytes, the poll that
// finds them ready decodes them. Poll from the main thread, once per frame.
class AssetBundleRequest {
public:
    AssetBundleRequest(std::shared_ptr<AssetBundle> bundle, std::string assetName,
                       const std::type_info& kind);
    // A request that is done at once with the asset, or with null.
    explicit AssetBundleRequest(std::shared_ptr<Platform::Asset> asset);
    ~AssetBundleRequest();
    AssetBundleRequest(const AssetBundleRequest&) = delete;
    AssetBundleRequest& operator=(const AssetBundleRequest&) = delete;

    bool IsDone();
    // 0..1
    float Progress();
    // The asset once done; null while loading, when the asset is missing, has another kind or
    // failed to decode (the failure is logged).
    std::shared_ptr<Platform::Asset> Asset();
    template <class T>
    std::shared_ptr<T> Asset() {
        return std::dynamic_pointer_cast<T>(Asset());
    }

private:
    void Finish();

    std::shared_ptr<AssetBundle> _bundle;
    std::string _assetName;
    const std::type_info* _kind;
    std::future<std::vector<std::uint8_t>> _bytes;
    std::shared_ptr<Platform::Asset> _asset;
    bool _done = false;
};

}  // namespace Platform

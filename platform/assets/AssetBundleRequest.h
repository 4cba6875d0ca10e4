#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/assets/BundleManifest.h"
#include "platform/core/Asset.h"

namespace Platform {

class AssetBundle;

// An asset loading in the background: a worker thread reads and inflates the entry's bytes, and
// the first poll that finds them ready decodes them, on the main thread. In lockstep
// (Lockstep.h) the bytes are read when the constructor returns.
class AssetBundleRequest {
public:
    // Starts reading the bundle's entry of that archive path.
    AssetBundleRequest(std::shared_ptr<AssetBundle> bundle, std::string_view path,
                       const std::type_info& kind);
    // A request that is done at once with the asset, or with null.
    explicit AssetBundleRequest(std::shared_ptr<Platform::Asset> asset);
    ~AssetBundleRequest();
    AssetBundleRequest(const AssetBundleRequest&) = delete;
    AssetBundleRequest& operator=(const AssetBundleRequest&) = delete;

    // Main thread only, like Progress and Asset.
    bool IsDone();
    // 0..1: the share of the bytes read so far; 1 once done.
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
    const BundleManifest::Entry* _entry = nullptr;
    const std::type_info* _kind = nullptr;
    std::atomic<std::uint64_t> _bytesRead = 0;
    // Declared after what the worker touches, so that it is waited for first.
    std::future<std::vector<std::uint8_t>> _bytes;
    std::shared_ptr<Platform::Asset> _asset;
    bool _done = false;
};

}  // namespace Platform

/*
 * Couples a worker's read to main-thread polling: the future hands over the bytes, an atomic
 * counter feeds the progress, and each query goes through IsDone, which may finish the load.
 */
#include "platform/assets/AssetBundleRequest.h"

#include <algorithm>
#include <chrono>

#include "platform/assets/AssetBundle.h"
#include "platform/core/Lockstep.h"
#include "platform/core/Log.h"

namespace Platform {

namespace {

// The share of the progress bar the read takes; decoding takes the rest.
constexpr float ReadShare = 0.9f;

}  // namespace

AssetBundleRequest::AssetBundleRequest(std::shared_ptr<AssetBundle> bundle, std::string_view path,
                                       const std::type_info& kind)
    : _bundle(std::move(bundle)), _entry(_bundle->_manifest.Find(path)), _kind(&kind) {
    // An unknown path starts no worker; the request is done at once with a null asset.
    if (_entry == nullptr) {
        _done = true;
        _bundle.reset();
        return;
    }
    // The worker writes to _bytesRead through this, so the destructor has to wait for it.
    _bytes = std::async(std::launch::async, [bundle = _bundle, entry = _entry, this] {
        return bundle->ReadEntry(*entry, &_bytesRead);
    });
    if (Lockstep::Enabled()) {
        _bytes.wait();
    }
}

AssetBundleRequest::AssetBundleRequest(std::shared_ptr<Platform::Asset> asset)
    : _asset(std::move(asset)), _done(true) {}

AssetBundleRequest::~AssetBundleRequest() {
    if (_bytes.valid()) {
        _bytes.wait();
    }
}

bool AssetBundleRequest::IsDone() {
    if (!_done && _bytes.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        Finish();
    }
    return _done;
}

float AssetBundleRequest::Progress() {
    // Must come first: finishing releases the bundle whose manifest holds _entry.
    if (IsDone()) {
        return 1.0f;
    }
    if (_entry->size == 0) {
        return 0.0f;
    }
    // With 500 of 1000 bytes read this gives 0.45; the clamp holds if the listed size is too
    // small.
    const float read = static_cast<float>(_bytesRead.load()) / static_cast<float>(_entry->size);
    return ReadShare * std::clamp(read, 0.0f, 1.0f);
}

std::shared_ptr<Platform::Asset> AssetBundleRequest::Asset() {
    return IsDone() ? _asset : nullptr;
}

void AssetBundleRequest::Finish() {
    try {
        // Rethrows an InvalidBundle from the worker here and leaves the future invalid, so the
        // destructor skips its wait.
        std::vector<std::uint8_t> bytes = _bytes.get();
        // A bundle unloaded during the read ends in a null asset without a log entry.
        if (!_bundle->IsUnloaded()) {
            std::shared_ptr<Platform::Asset> asset =
                _bundle->Decoded(*_entry, std::move(bytes), _bundle->References());
            if (typeid(*asset) == *_kind || *_kind == typeid(Platform::Asset)) {
                _asset = std::move(asset);
            }
        }
    } catch (const InvalidBundle& e) {
        Log::Error("[AssetBundle] {}", e.what());
    }
    _done = true;
    _bundle.reset();
}

}  // namespace Platform

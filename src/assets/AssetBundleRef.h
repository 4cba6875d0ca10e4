#pragma once

#include <memory>

namespace Platform {
class AssetBundle;
}

namespace ZivGames::AssetBundleSystem {

// A cached bundle and the number of its users; one user after construction.
class AssetBundleRef {
public:
    explicit AssetBundleRef(std::shared_ptr<Platform::AssetBundle> assetBundle)
        : _assetBundle(std::move(assetBundle)) {}

    const std::shared_ptr<Platform::AssetBundle>& AssetBundle() const { return _assetBundle; }
    int ReferenceCount() const { return _referenceCount; }

    // Both return the new count.
    int AddReference() { return ++_referenceCount; }
    int RemoveReference() { return --_referenceCount; }
    bool ShouldUnload() const { return _referenceCount <= 0; }

private:
    std::shared_ptr<Platform::AssetBundle> _assetBundle;
    int _referenceCount = 1;
};

}  // namespace ZivGames::AssetBundleSystem

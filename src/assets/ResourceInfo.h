#pragma once

#include <string>

namespace Platform {
class FieldVisitor;
}

namespace ZivGames::AssetBundleSystem {

// Where an asset lives: its id, the bundle that holds it and its name inside.
class ResourceInfo {
public:
    ResourceInfo() = default;
    ResourceInfo(std::string assetGuid, std::string assetBundleName, std::string assetName)
        : _assetGuid(std::move(assetGuid)),
          _assetBundleName(std::move(assetBundleName)),
          _assetName(std::move(assetName)) {}

    const std::string& AssetGuid() const { return _assetGuid; }
    const std::string& AssetBundleName() const { return _assetBundleName; }
    const std::string& AssetName() const { return _assetName; }

    // "_assetGuid", "_assetBundleName", "_assetName".
    void VisitFields(Platform::FieldVisitor& visitor);

private:
    std::string _assetGuid;
    std::string _assetBundleName;
    std::string _assetName;
};

}  // namespace ZivGames::AssetBundleSystem

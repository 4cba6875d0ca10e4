#pragma once

#include <string>
#include <vector>

#include "assets/AssetBundleInformation.h"
#include "platform/core/Asset.h"

namespace Platform {
class FieldVisitor;
}

namespace ZivGames::AssetBundleSystem {

// Content metadata of every bundle; edited with the content, not read while playing.
class AssetBundlesConfiguration : public Platform::Asset {
public:
    explicit AssetBundlesConfiguration(std::string name) : Asset(std::move(name)) {}

    const std::vector<AssetBundleInformation>& Data() const { return _data; }

    // "Data": [records].
    void VisitFields(Platform::FieldVisitor& visitor);

private:
    std::vector<AssetBundleInformation> _data;
};

}  // namespace ZivGames::AssetBundleSystem

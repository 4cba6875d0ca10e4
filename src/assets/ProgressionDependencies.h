#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace Platform {
class FieldVisitor;
}

namespace ZivGames::AssetBundleSystem {

// The bundles a scene's progression needs; content metadata, not read while playing.
class ProgressionDependencies : public Platform::Asset {
public:
    explicit ProgressionDependencies(std::string name) : Asset(std::move(name)) {}

    std::string sceneName;
    std::vector<std::string> assetBundleNames;

    void VisitFields(Platform::FieldVisitor& visitor);
};

}  // namespace ZivGames::AssetBundleSystem

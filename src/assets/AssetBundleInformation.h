#pragma once

#include <string>
#include <vector>

namespace Platform {
class FieldVisitor;
}

namespace ZivGames::AssetBundleSystem {

// Content metadata of one bundle: its assets, the bundles it needs, the activities that need it.
class AssetBundleInformation {
public:
    const std::string& AssetBundleName() const { return _assetBundleName; }
    const std::vector<std::string>& AssetNames() const { return _assetNames; }
    const std::vector<std::string>& AssetBundleResourcesDependencies() const {
        return _assetBundleResourcesDependencies;
    }
    const std::vector<std::string>& DependingActivities() const { return _dependingActivities; }

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    std::string _assetBundleName;
    std::vector<std::string> _assetNames;
    std::vector<std::string> _assetBundleResourcesDependencies;
    std::vector<std::string> _dependingActivities;
};

}  // namespace ZivGames::AssetBundleSystem

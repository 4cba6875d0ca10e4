#pragma once

#include <string>
#include <string_view>

#include "assets/AssetBundleSetupResolverInterface.h"

namespace Platform {
class SettingsStore;
}

namespace ZivGames::AssetBundleSystem {

// The shipped server and version. The host is the stored setting HostSettingKey, else
// DefaultHost.
class AssetBundleSetupResolverProduction : public AssetBundleSetupResolverInterface {
public:
    static constexpr std::string_view HostSettingKey = "AssetBundleHost";
    static constexpr std::string_view DefaultHost = "https://assets.tarrowind.example/tarrowind";
    static constexpr std::string_view Version = "1.3.1";

    // Reads the app's stored settings file, when there is one.
    AssetBundleSetupResolverProduction();
    explicit AssetBundleSetupResolverProduction(const Platform::SettingsStore& settings);

    std::string GetAssetBundleHost() override { return _host; }
    std::string GetAssetBundleVersion() override { return std::string(Version); }

private:
    std::string _host;
};

}  // namespace ZivGames::AssetBundleSystem

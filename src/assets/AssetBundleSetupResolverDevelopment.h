#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "assets/AssetBundleSetupResolverInterface.h"

namespace ZivGames::AssetBundleSystem {

// The server and version of a development build, read once at construction from
// {"host": ..., "version": ...} in the packaged data folder's ConfigurationFileName. A file
// that cannot be read leaves both empty and logs why.
class AssetBundleSetupResolverDevelopment : public AssetBundleSetupResolverInterface {
public:
    static constexpr std::string_view ConfigurationFileName = "AssetBundleSetupConfiguration.json";

    // From the app's packaged data folder.
    AssetBundleSetupResolverDevelopment();
    explicit AssetBundleSetupResolverDevelopment(const std::filesystem::path& packagedDataFolder);

    std::string GetAssetBundleHost() override { return _host; }
    std::string GetAssetBundleVersion() override { return _version; }

private:
    // Nothing when the file cannot be read.
    static std::optional<std::string> ReadText(const std::string& path);
    void Parse(const std::string& text, const std::string& path);

    std::string _version;
    std::string _host;
};

}  // namespace ZivGames::AssetBundleSystem

#pragma once

#include <string>

namespace ZivGames::AssetBundleSystem {

// Decides where the asset server is and which bundle version the game uses.
class AssetBundleSetupResolverInterface {
public:
    virtual ~AssetBundleSetupResolverInterface() = default;

    // The server's base URL, without a trailing "/".
    virtual std::string GetAssetBundleHost() = 0;
    // Names the version folder both in the package and on the server.
    virtual std::string GetAssetBundleVersion() = 0;
};

}  // namespace ZivGames::AssetBundleSystem

#pragma once

#include <stdexcept>

namespace ZivGames::AssetBundleSystem {

// A bundle load request that failed: the loader's error text, or "Invalid Bundle: " and the name.
class AssetBundleNetworkException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ZivGames::AssetBundleSystem

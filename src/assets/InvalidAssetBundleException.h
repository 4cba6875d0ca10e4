#pragma once

#include <stdexcept>

namespace ZivGames::AssetBundleSystem {

// A bundle that is missing where one is needed, damaged, or named so that it would leave its
// folder.
class InvalidAssetBundleException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ZivGames::AssetBundleSystem

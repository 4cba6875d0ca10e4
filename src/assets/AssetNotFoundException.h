#pragma once

#include <stdexcept>

namespace ZivGames::AssetBundleSystem {

// An asset name that no cached bundle lists.
class AssetNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ZivGames::AssetBundleSystem

#pragma once

#include <stdexcept>

namespace ZivGames::AssetBundleSystem {

// Reserved: no operation raises it yet.
class AssetBundleNotFoundException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ZivGames::AssetBundleSystem

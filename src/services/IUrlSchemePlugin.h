#pragma once

#include <string>

namespace ZivGames::NativePlugins {

// The deep link that opened the app.
class IUrlSchemePlugin {
public:
    virtual ~IUrlSchemePlugin() = default;

    // Empty when the app was not opened through a link.
    virtual std::string GetLastUrlSchemeUsed() = 0;
};

}  // namespace ZivGames::NativePlugins

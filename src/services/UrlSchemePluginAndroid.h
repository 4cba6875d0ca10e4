#pragma once

#include "services/IUrlSchemePlugin.h"
#include "services/PluginAndroid.h"

namespace ZivGames::NativePlugins {

// The deep link that opened the app, through "UrlSchemePluginBridgeInterface".
class UrlSchemePluginAndroid : public IUrlSchemePlugin, public PluginAndroid {
public:
    UrlSchemePluginAndroid();

    std::string GetLastUrlSchemeUsed() override;
};

}  // namespace ZivGames::NativePlugins

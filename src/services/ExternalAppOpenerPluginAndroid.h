#pragma once

#include "services/IExternalAppOpenerPlugin.h"
#include "services/PluginAndroid.h"

namespace ZivGames::NativePlugins {

// Opens another app through "ExternalAppOpenerPluginBridgeInterface".
class ExternalAppOpenerPluginAndroid : public IExternalAppOpenerPlugin, public PluginAndroid {
public:
    ExternalAppOpenerPluginAndroid();

    // An empty key is sent as "EmptyKey", an empty value as "EmptyValue".
    void CallExternalApp(const std::string& packageId,
                         const std::map<std::string, std::string>& extras, PluginCallback success,
                         PluginCallback error) override;
};

}  // namespace ZivGames::NativePlugins

#pragma once

#include <map>
#include <string>

#include "services/PluginCallback.h"

namespace ZivGames::NativePlugins {

// Opens another app, or its store page when it is not installed.
class IExternalAppOpenerPlugin {
public:
    virtual ~IExternalAppOpenerPlugin() = default;

    // `extras` go to the other app as string values.
    virtual void CallExternalApp(const std::string& packageId,
                                 const std::map<std::string, std::string>& extras,
                                 PluginCallback success, PluginCallback error) = 0;
};

}  // namespace ZivGames::NativePlugins

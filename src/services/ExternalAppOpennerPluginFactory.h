#pragma once

#include <memory>

#include "services/IExternalAppOpenerPlugin.h"

namespace ZivGames::NativePlugins {

class ExternalAppOpennerPluginFactory {
public:
    // A new wrapper per use; it holds nothing but its native class.
    static std::unique_ptr<IExternalAppOpenerPlugin> CreateExternalAppOpenerPlugin();
};

}  // namespace ZivGames::NativePlugins

#pragma once

#include <memory>

#include "services/ICrashlyticsPlugin.h"

namespace ZivGames::NativePlugins {

class CrashlyticsPluginFactory {
public:
    // A new wrapper per use; it holds nothing but its native class.
    static std::unique_ptr<ICrashlyticsPlugin> CreateCrashlyticsPlugin();
};

}  // namespace ZivGames::NativePlugins

#pragma once

#include <memory>

#include "services/INotificationPlugin.h"

namespace ZivGames::NativePlugins {

class NotificationPluginFactory {
public:
    // A new wrapper per use; it holds nothing but its native class.
    static std::unique_ptr<INotificationPlugin> CreateNotificationPlugin();
};

}  // namespace ZivGames::NativePlugins

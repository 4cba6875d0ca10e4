/*
 * Chooses the Android wrapper as the notification implementation; callers see only the interface
 * and own the result.
 */
#include "services/NotificationPluginFactory.h"

#include "services/NotificationPluginAndroid.h"

namespace ZivGames::NativePlugins {

std::unique_ptr<INotificationPlugin> NotificationPluginFactory::CreateNotificationPlugin() {
    return std::make_unique<NotificationPluginAndroid>();
}

}  // namespace ZivGames::NativePlugins

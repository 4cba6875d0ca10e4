/*
 * Turns notification requests into static calls on one native class, named once in the
 * constructor. Scheduling is asynchronous, so its result reaches the callbacks through a receiver
 * object; removal and the registration query are plain calls.
 */
#include "services/NotificationPluginAndroid.h"

namespace ZivGames::NativePlugins {

NotificationPluginAndroid::NotificationPluginAndroid()
    : PluginAndroid("NotificationPluginBridgeInterface") {}

void NotificationPluginAndroid::ScheduleNotification(int id, std::int64_t dispatchTime,
                                                     const std::string& title,
                                                     const std::string& text,
                                                     const std::string& deepLink,
                                                     PluginCallback success, PluginCallback error) {
    // The order must match the native parameters, which follow the three receiver strings that
    // CallAsyncStaticMethod puts in front.
    CallAsyncStaticMethod("ScheduleNotification", std::move(success), std::move(error),
                          {id, dispatchTime, title, text, deepLink});
}

void NotificationPluginAndroid::RemovePendingNotificationIdentifiers(const std::vector<int>& ids) {
    // The whole list travels as one argument.
    CallStaticMethod("RemovePendingNotificationIdentifiers", {ids});
}

bool NotificationPluginAndroid::IsRegisteredForNotifications() {
    return CallStaticMethod<bool>("IsRegisteredForNotifications", {});
}

}  // namespace ZivGames::NativePlugins

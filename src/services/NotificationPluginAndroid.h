/*
 * Joins the interface that callers hold with the base that reaches native code, so a call on
 * INotificationPlugin ends in a static native call. RegisterForNotifications is an empty override,
 * so calling it changes nothing.
 */
#pragma once

#include "services/INotificationPlugin.h"
#include "services/PluginAndroid.h"

namespace ZivGames::NativePlugins {

// Local notifications through "NotificationPluginBridgeInterface".
class NotificationPluginAndroid : public INotificationPlugin, public PluginAndroid {
public:
    NotificationPluginAndroid();

    void ScheduleNotification(int id, std::int64_t dispatchTime, const std::string& title,
                              const std::string& text, const std::string& deepLink,
                              PluginCallback success, PluginCallback error) override;
    void RemovePendingNotificationIdentifiers(const std::vector<int>& ids) override;
    bool IsRegisteredForNotifications() override;
    // Android asks for no permission.
    void RegisterForNotifications() override {}
};

}  // namespace ZivGames::NativePlugins

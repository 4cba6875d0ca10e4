#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/PluginCallback.h"

namespace ZivGames::NativePlugins {

// Local notifications of the device.
class INotificationPlugin {
public:
    virtual ~INotificationPlugin() = default;

    // `dispatchTime` in whole seconds since 1970-01-01 UTC. Success receives the id as decimal
    // text.
    virtual void ScheduleNotification(int id, std::int64_t dispatchTime, const std::string& title,
                                      const std::string& text, const std::string& deepLink,
                                      PluginCallback success, PluginCallback error) = 0;
    virtual void RemovePendingNotificationIdentifiers(const std::vector<int>& ids) = 0;
    virtual bool IsRegisteredForNotifications() = 0;
    // Asks the user for permission where the device needs it.
    virtual void RegisterForNotifications() = 0;
};

}  // namespace ZivGames::NativePlugins

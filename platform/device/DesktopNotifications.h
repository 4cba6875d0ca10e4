#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/device/NativeClassRegistry.h"

namespace Platform {

// Local notifications on the desktop: kept in a schedule file in the data folder and shown
// through notify-send, when it is on PATH, once they are due.
class DesktopNotifications {
public:
    struct Notification {
        int id = 0;
        std::int64_t dispatchTime = 0;  // seconds since 1970-01-01 UTC
        std::string title;
        std::string text;
        std::string deepLink;
    };

    static constexpr const char* ScheduleFileName = "NotificationSchedule.json";

    explicit DesktopNotifications(std::filesystem::path dataFolder);

    // ScheduleNotification (async), RemovePendingNotificationIdentifiers,
    // IsRegisteredForNotifications.
    static NativeMethods Methods(std::shared_ptr<DesktopNotifications> notifications);

    // Replaces a notification of the same id.
    bool Schedule(const Notification& notification, std::string* error);
    void Remove(const std::vector<int>& ids);
    std::vector<Notification> Scheduled() const;
    // Shows the notifications due at `now` and drops them from the schedule; without a
    // notification service they stay scheduled.
    void ShowDue(std::int64_t now);

private:
    std::vector<Notification> Read() const;
    bool Write(const std::vector<Notification>& notifications, std::string* error) const;

    std::filesystem::path _file;
    mutable std::mutex _lock;
};

}  // namespace Platform

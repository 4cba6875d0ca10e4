/*
 * Keeps the schedule in a JSON file and nowhere in memory: each operation takes the lock, reads
 * the whole list, and writes it back if it changed. Native calls arrive through the method table,
 * and scheduling replies through a NativeAnswer. ShowDue runs notify-send for entries whose time
 * has come; nothing here waits for a later time, so it must be called for them to appear.
 */
#include "platform/device/DesktopNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/device/ExternalProgram.h"
#include "platform/device/NativeAnswer.h"
#include "platform/io/AtomicFile.h"

namespace Platform {

namespace {

using Notification = DesktopNotifications::Notification;

nlohmann::json ToJson(const Notification& notification) {
    return {{"id", notification.id},
            {"dispatchTime", notification.dispatchTime},
            {"title", notification.title},
            {"text", notification.text},
            {"deepLink", notification.deepLink}};
}

// at() and get() throw on a missing key or a wrong type; Read catches this.
Notification FromJson(const nlohmann::json& json) {
    return {json.at("id").get<int>(), json.at("dispatchTime").get<std::int64_t>(),
            json.at("title").get<std::string>(), json.at("text").get<std::string>(),
            json.at("deepLink").get<std::string>()};
}

bool Show(const std::filesystem::path& notifySend, const Notification& notification) {
    // The "--" ends the options, so a title that starts with a dash is still taken as text. The
    // deep link is not passed on.
    const ExternalProgram::Result result = ExternalProgram::Run(
        notifySend, {"--app-name=Tarrowind", "--", notification.title, notification.text});
    if (!result.Succeeded()) {
        Log::Warning("[Notifications] Notification {} not shown: {}", notification.id,
                     result.error);
    }
    // Reports whether the program started, not whether it succeeded: ShowDue drops an entry whose
    // notify-send ran and failed, but keeps one that could not be started.
    return result.started;
}

// The arguments after those of the answer are id, dispatch time, title, text and deep link, in
// that order. On success the answer carries the id as text.
NativeValue ScheduleCall(DesktopNotifications& notifications, const NativeArguments& arguments) {
    const NativeAnswer answer = NativeAnswer::FromArguments(arguments);
    const std::size_t first = NativeAnswer::ArgumentCount;
    const Notification notification{ArgumentAt<int>(arguments, first),
                                    ArgumentAt<std::int64_t>(arguments, first + 1),
                                    ArgumentAt<std::string>(arguments, first + 2),
                                    ArgumentAt<std::string>(arguments, first + 3),
                                    ArgumentAt<std::string>(arguments, first + 4)};
    std::string error;
    if (notifications.Schedule(notification, &error)) {
        answer.Success(std::to_string(notification.id));
    } else {
        answer.Error(error);
    }
    return {};
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::filesystem::path dataFolder)
    : _file(std::move(dataFolder) / ScheduleFileName) {}

NativeMethods DesktopNotifications::Methods(std::shared_ptr<DesktopNotifications> notifications) {
    return {
        {"ScheduleNotification",
         [notifications](const NativeArguments& arguments) {
             return ScheduleCall(*notifications, arguments);
         }},
        {"RemovePendingNotificationIdentifiers",
         [notifications](const NativeArguments& arguments) {
             notifications->Remove(ArgumentAt<std::vector<int>>(arguments, 0));
             return NativeValue{};
         }},
        {"IsRegisteredForNotifications", [](const NativeArguments&) { return NativeValue{true}; }},
    };
}

bool DesktopNotifications::Schedule(const Notification& notification, std::string* error) {
    // Held from Read to Write; otherwise two threads could read the same list and the later write
    // would lose the other's change.
    std::lock_guard guard(_lock);
    std::vector<Notification> notifications = Read();
    // Erasing before adding keeps ids unique: scheduling id 7 twice leaves one entry, with the
    // newer values, at the end.
    std::erase_if(notifications, [&](const Notification& n) { return n.id == notification.id; });
    notifications.push_back(notification);
    return Write(notifications, error);
}

void DesktopNotifications::Remove(const std::vector<int>& ids) {
    std::lock_guard guard(_lock);
    std::vector<Notification> notifications = Read();
    const std::size_t removed = std::erase_if(notifications, [&](const Notification& n) {
        return std::find(ids.begin(), ids.end(), n.id) != ids.end();
    });
    std::string error;
    // When no id matched, the file is left untouched.
    if (removed > 0 && !Write(notifications, &error)) {
        Log::Error("[Notifications] {}", error);
    }
}

std::vector<Notification> DesktopNotifications::Scheduled() const {
    std::lock_guard guard(_lock);
    return Read();
}

void DesktopNotifications::ShowDue(std::int64_t now) {
    const std::optional<std::filesystem::path> notifySend =
        ExternalProgram::FindOnPath("notify-send");
    // Returns before anything is read, so the schedule stays as it is.
    if (!notifySend) {
        return;
    }
    // Stays locked while notify-send runs, so calls that schedule or remove wait until all due
    // entries are handled.
    std::lock_guard guard(_lock);
    std::vector<Notification> notifications = Read();
    const std::size_t shown = std::erase_if(notifications, [&](const Notification& n) {
        // The time is tested first, so Show runs only for due entries, once for each. With now at
        // 100, entries for 90 and 100 are shown and one for 130 stays.
        return n.dispatchTime <= now && Show(*notifySend, n);
    });
    std::string error;
    if (shown > 0 && !Write(notifications, &error)) {
        Log::Error("[Notifications] {}", error);
    }
}

// Takes no lock itself; the callers hold it, and the mutex is not recursive. A file that cannot be
// read counts as an empty schedule, without a log line.
std::vector<Notification> DesktopNotifications::Read() const {
    std::string error;
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(_file, &error);
    if (!bytes) {
        return {};
    }
    std::vector<Notification> notifications;
    try {
        for (const nlohmann::json& entry : nlohmann::json::parse(bytes->begin(), bytes->end())) {
            notifications.push_back(FromJson(entry));
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Warning("[Notifications] Ignoring the unreadable schedule {}: {}", _file.string(),
                     e.what());
        // One bad entry discards the whole list, including entries already converted.
        return {};
    }
    return notifications;
}

bool DesktopNotifications::Write(const std::vector<Notification>& notifications,
                                 std::string* error) const {
    // Starts as an array so that an empty schedule is written as [] and not as null.
    nlohmann::json json = nlohmann::json::array();
    for (const Notification& notification : notifications) {
        json.push_back(ToJson(notification));
    }
    return WriteFileAtomically(_file, json.dump(2), error);
}

}  // namespace Platform

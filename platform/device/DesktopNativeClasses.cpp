/*
 * Binds plugin class names to the desktop implementations and puts them into NativeClassRegistry
 * under a package prefix. Classes builds the table for both registering and unregistering, so the
 * two cover the same names. Registering also starts a job that shows due notifications.
 */
#include "platform/device/DesktopNativeClasses.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/device/DesktopAnalyticsLogger.h"
#include "platform/device/DesktopCrashReporter.h"
#include "platform/device/DesktopExternalAppOpener.h"
#include "platform/device/DesktopNotifications.h"
#include "platform/device/DesktopRegion.h"
#include "platform/device/DesktopRemoteConfiguration.h"
#include "platform/device/DesktopStoreReview.h"
#include "platform/device/DesktopUrlScheme.h"
#include "platform/device/WorkerJobs.h"

namespace Platform {

namespace {

using ClassTable = std::vector<std::pair<std::string, NativeMethods>>;

// Each call makes new objects for the classes that keep state, and the method tables own them.
// Only the notifications come from outside, because Register needs them again afterwards. A class
// added here is registered and unregistered without further changes.
ClassTable Classes(const std::filesystem::path& data,
                   const std::shared_ptr<DesktopNotifications>& notifications) {
    using std::make_shared;
    return {
        {"NotificationPluginBridgeInterface", DesktopNotifications::Methods(notifications)},
        {"UrlSchemePluginBridgeInterface",
         DesktopUrlScheme::Methods(make_shared<DesktopUrlScheme>())},
        {"RemoteConfigurationPluginBridgeInterface",
         DesktopRemoteConfiguration::Methods(make_shared<DesktopRemoteConfiguration>(data))},
        {"RegionResolverPluginBridgeInterface", DesktopRegion::Methods()},
        {"FasterLoggerPluginBridgeInterface",
         DesktopAnalyticsLogger::Methods(
             make_shared<DesktopAnalyticsLogger>(data, "FasterLoggerEvents.jsonl"))},
        {"FirebaseLoggerPluginBridgeInterface",
         DesktopAnalyticsLogger::Methods(
             make_shared<DesktopAnalyticsLogger>(data, "FirebaseLoggerEvents.jsonl"))},
        {"CrashlyticsPluginBridgeInterface",
         DesktopCrashReporter::Methods(make_shared<DesktopCrashReporter>(data))},
        {"StoreReviewPluginBridgeInterface", DesktopStoreReview::Methods()},
        {"ExternalAppOpenerPluginBridgeInterface", DesktopExternalAppOpener::Methods()},
    };
}

// Whole seconds, the unit in which a notification's dispatchTime is stored.
std::int64_t SecondsSinceEpoch() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

}  // namespace

void DesktopNativeClasses::Register(const std::string& packageName,
                                    const std::filesystem::path& dataFolder) {
    // The registered methods and the job below share this one object and thus its lock, which
    // keeps their changes to the schedule file apart.
    auto notifications = std::make_shared<DesktopNotifications>(dataFolder);
    for (auto& [className, methods] : Classes(dataFolder, notifications)) {
        NativeClassRegistry::Register(packageName + "." + className, std::move(methods));
    }
    // The captured shared_ptr keeps the notifications alive until the job ends, even if the
    // classes are unregistered meanwhile.
    WorkerJobs::Run([notifications] { notifications->ShowDue(SecondsSinceEpoch()); });
}

void DesktopNativeClasses::Unregister(const std::string& packageName) {
    // Only the names are used here and no method is called, so an empty folder and null
    // notifications are enough.
    for (const auto& [className, methods] : Classes({}, nullptr)) {
        NativeClassRegistry::Unregister(packageName + "." + className);
    }
}

}  // namespace Platform

#include "platform/device/DesktopNativeClasses.h"

#include <memory>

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

std::int64_t SecondsSinceEpoch() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(now).count();
}

}  // namespace

void DesktopNativeClasses::Register(const std::string& packageName,
                                    const std::filesystem::path& dataFolder) {
    const auto name = [&](const char* className) { return packageName + "." + className; };
    auto notifications = std::make_shared<DesktopNotifications>(dataFolder);

    NativeClassRegistry::Register(name("NotificationPluginBridgeInterface"),
                                  DesktopNotifications::Methods(notifications));
    NativeClassRegistry::Register(name("UrlSchemePluginBridgeInterface"),
                                  DesktopUrlScheme::Methods(std::make_shared<DesktopUrlScheme>()));
    NativeClassRegistry::Register(name("RemoteConfigurationPluginBridgeInterface"),
                                  DesktopRemoteConfiguration::Methods(
                                      std::make_shared<DesktopRemoteConfiguration>(dataFolder)));
    NativeClassRegistry::Register(name("RegionResolverPluginBridgeInterface"),
                                  DesktopRegion::Methods());
    NativeClassRegistry::Register(
        name("FasterLoggerPluginBridgeInterface"),
        DesktopAnalyticsLogger::Methods(
            std::make_shared<DesktopAnalyticsLogger>(dataFolder, "FasterLoggerEvents.jsonl")));
    NativeClassRegistry::Register(
        name("FirebaseLoggerPluginBridgeInterface"),
        DesktopAnalyticsLogger::Methods(
            std::make_shared<DesktopAnalyticsLogger>(dataFolder, "FirebaseLoggerEvents.jsonl")));
    NativeClassRegistry::Register(
        name("CrashlyticsPluginBridgeInterface"),
        DesktopCrashReporter::Methods(std::make_shared<DesktopCrashReporter>(dataFolder)));
    NativeClassRegistry::Register(name("StoreReviewPluginBridgeInterface"),
                                  DesktopStoreReview::Methods());
    NativeClassRegistry::Register(name("ExternalAppOpenerPluginBridgeInterface"),
                                  DesktopExternalAppOpener::Methods());

    WorkerJobs::Run([notifications] { notifications->ShowDue(SecondsSinceEpoch()); });
}

}  // namespace Platform

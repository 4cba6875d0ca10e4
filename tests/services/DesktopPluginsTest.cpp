/*
 * Runs the plugin wrappers against the desktop native classes and checks their answers and the
 * files they leave in a temporary data folder. Some calls hand work to a worker, whose answer is
 * queued as a message and reaches the callback in an engine frame; Deliver() takes both steps.
 * Other calls are checked right after they return. Worker jobs, the message queue, the paths and
 * the registered classes are shared by the whole process, so the fixture clears or restores them
 * around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/device/DesktopNativeClasses.h"
#include "platform/device/FakePrograms.h"
#include "platform/device/LaunchArguments.h"
#include "platform/device/MessageQueue.h"
#include "platform/device/WorkerJobs.h"
#include "platform/io/AppPaths.h"
#include "platform/io/TempFolder.h"
#include "services/AnalyticsLoggerFactory.h"
#include "services/AskForReviewPluginFactory.h"
#include "services/CrashlyticsPluginFactory.h"
#include "services/ExternalAppOpennerPluginFactory.h"
#include "services/NotificationPluginFactory.h"
#include "services/PluginAndroid.h"
#include "services/RegionResolverFactory.h"
#include "services/RemoteConfigurationPluginFactory.h"
#include "services/UrlSchemePluginFactory.h"

namespace ZivGames::NativePlugins {
namespace {

constexpr float Frame = 0.25f;

// The desktop plugins registered with their files in a fresh data folder.
class DesktopPluginsTest : public ::testing::Test {
protected:
    // Jobs of an earlier test are finished before the queue is emptied, since a running job could
    // still add a message. The paths are set before the classes are registered, so that
    // registration already sees the temporary folder.
    DesktopPluginsTest() {
        Platform::WorkerJobs::WaitAll();
        Platform::MessageQueue::TakeAll();
        Platform::AppPaths::SetCurrent(
            Platform::AppPaths(folder / "data", folder / "config", folder / "cache"));
        PluginAndroid::RegisterNativeClasses();
        Platform::WorkerJobs::WaitAll();
    }
    // Workers finish first, as they may still be using the folder or the paths that are taken away
    // next.
    ~DesktopPluginsTest() override {
        Platform::WorkerJobs::WaitAll();
        Platform::DesktopNativeClasses::Unregister(PluginAndroid::JavaPackageName());
        Platform::AppPaths::SetCurrent(_savedPaths);
    }

    // Runs frames until the workers are done and their answers delivered.
    void Deliver() {
        // In the other order the frame could run before the answer is queued.
        Platform::WorkerJobs::WaitAll();
        engine.RunFrame(Frame);
    }

    // The label is copied, but the answers are reached through the fixture, so the callback must
    // not run once the fixture is gone.
    PluginCallback Record(std::string label) {
        return [this, label](const std::string& argument) { answers.push_back(label + argument); };
    }

    // A missing file gives an empty list, so a size check also catches a file that was never
    // written.
    std::vector<std::string> Lines(const std::string& file) {
        std::ifstream stream(folder / "data" / file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    // Declared ahead of the engine and therefore destroyed after it.
    Platform::TempFolder folder;
    Platform::Engine engine;
    std::vector<std::string> answers;

private:
    // Initialised before the constructor body runs, so it holds the paths from before
    // SetCurrent().
    Platform::AppPaths _savedPaths = Platform::AppPaths::Current();
};

TEST_F(DesktopPluginsTest, ScheduledNotificationsAnswerOnceAndCanBeRemoved) {
    const auto plugin = NotificationPluginFactory::CreateNotificationPlugin();
    EXPECT_TRUE(plugin->IsRegisteredForNotifications());
    plugin->ScheduleNotification(4, 1800000000, "Title", "Text", "tarrowind://home", Record("ok:"),
                                 Record("failed:"));
    plugin->ScheduleNotification(5, 1800000000, "Title", "Text", "tarrowind://home", Record("ok:"),
                                 Record("failed:"));
    Deliver();
    // The second pass would bring out an answer that is given twice.
    Deliver();
    EXPECT_EQ(answers, (std::vector<std::string>{"ok:4", "ok:5"}));
    // The file is read with no Deliver() in between, so the removal has to be on disk when the
    // call returns.
    plugin->RemovePendingNotificationIdentifiers({4});
    const auto schedule =
        nlohmann::json::parse(std::ifstream(folder / "data/NotificationSchedule.json"));
    ASSERT_EQ(schedule.size(), 1u);
    EXPECT_EQ(schedule[0]["id"], 5);
}

TEST_F(DesktopPluginsTest, ANotificationThatCannotBeStoredAnswersOnceWithTheError) {
    // A plain file takes the name of the data folder, so no folder can be made there and storing
    // must fail. The classes are then registered again with this obstacle in place.
    std::ofstream(folder / "data") << "a file where the data folder should be";
    PluginAndroid::RegisterNativeClasses();
    NotificationPluginFactory::CreateNotificationPlugin()->ScheduleNotification(
        4, 1, "Title", "Text", "link", Record("ok:"), Record("failed:"));
    Deliver();
    Deliver();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].starts_with("failed:")) << answers[0];
}

TEST_F(DesktopPluginsTest, ReviewAndExternalAppAnswerOnceOnSuccessAndFailure) {
    struct Case {
        const char* script;  // of the fake xdg-open; null: none on PATH
        const char* review;
        const char* external;
    };
    // Without the program both calls still count as successes, with a different answer; of these
    // cases, the error callbacks belong to the program that runs and fails.
    const Case cases[] = {
        {"exit 0", "review ok:YesButtonSelected", "external ok:store"},
        {"exit 1", "review failed:", "external failed:"},
        {nullptr, "review ok:LaterButtonSelected", "external ok:none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script != nullptr ? c.script : "no xdg-open");
        // Lives to the end of the pass, beyond both deliveries, so the workers run while this set
        // of programs is in place.
        Platform::Testing::FakePrograms programs;
        if (c.script != nullptr) {
            programs.Add("xdg-open", c.script);
        }
        answers.clear();
        AskForReviewPluginFactory::CreateAskForReviewPlugin()->AskForReview(
            "t", "m", "y", "n", "l", Record("review ok:"), Record("review failed:"));
        ExternalAppOpennerPluginFactory::CreateExternalAppOpenerPlugin()->CallExternalApp(
            "com.other.app", {}, Record("external ok:"), Record("external failed:"));
        Deliver();
        Deliver();
        // The two answers come from two workers, in either order.
        std::sort(answers.begin(), answers.end());
        // "external" sorts before "review", which fixes the index of each answer.
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_TRUE(answers[0].starts_with(c.external)) << answers[0];
        EXPECT_TRUE(answers[1].starts_with(c.review)) << answers[1];
    }
}

TEST_F(DesktopPluginsTest, LoggersAndCrashReporterWriteTheirFiles) {
    AnalyticsLoggerFactory::CreateFasterLogger()->LogEvent("open_app", {}, 0);
    AnalyticsLoggerFactory::CreateFirebaseLogger()->LogEvent("open_app", {{"origin", "x"}}, 0);
    // A second Firebase logger writes to the same file, so it must append instead of starting the
    // file over.
    AnalyticsLoggerFactory::CreateFirebaseLogger()->LogEvent("feedback", {}, 0);
    CrashlyticsPluginFactory::CreateCrashlyticsPlugin()->Log("[Voxel] ", "saved");
    EXPECT_EQ(Lines("FasterLoggerEvents.jsonl").size(), 1u);
    ASSERT_EQ(Lines("FirebaseLoggerEvents.jsonl").size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(Lines("FirebaseLoggerEvents.jsonl")[0])["parameters"],
              (nlohmann::json{{"origin", "x"}}));
    ASSERT_EQ(Lines("CrashLog.txt").size(), 1u);
    EXPECT_TRUE(Lines("CrashLog.txt")[0].ends_with("saved"));
}

TEST_F(DesktopPluginsTest, RemoteConfigurationAndRegionAnswerAsText) {
    // Opening a stream for writing does not create missing folders.
    std::filesystem::create_directories(folder / "data");
    std::ofstream(folder / "data/RemoteConfiguration.json") << R"({"b":"remote"})";
    const auto configuration = RemoteConfigurationPluginFactory::CreateRemoteConfigurationPlugin();
    // Both sources define "b" and the file wins. "a" is just in the embedded text and keeps that
    // value, and "c" is in neither.
    configuration->Init(R"({"a":"embedded","b":"embedded"})", 12.0f, false);
    EXPECT_EQ(configuration->GetRemoteConfigParameter("a"), "embedded");
    EXPECT_EQ(configuration->GetRemoteConfigParameter("b"), "remote");
    EXPECT_EQ(configuration->GetRemoteConfigParameter("c"), "");
    const std::string country =
        RegionResolverFactory::CreateRegionResolver()->RetrieveDeviceLocationCode();
    // The country depends on the machine that runs the test, so just the form of the answer is
    // checked.
    EXPECT_TRUE(country.empty() || country.size() == 2) << country;
}

TEST_F(DesktopPluginsTest, TheLaunchDeepLinkIsReportedOnce) {
    Platform::LaunchArguments::SetDeepLink("tarrowind://home?app=quennel");
    // The fixture registered the classes before the link was set, so they are registered again to
    // pick it up.
    PluginAndroid::RegisterNativeClasses();
    const auto plugin = UrlSchemePluginFactory::CreateUrlSchemePlugin();
    EXPECT_EQ(plugin->GetLastUrlSchemeUsed(), "tarrowind://home?app=quennel");
    // A new wrapper does not get the link again, so it is used up behind the wrappers and not
    // merely remembered by one of them.
    EXPECT_EQ(UrlSchemePluginFactory::CreateUrlSchemePlugin()->GetLastUrlSchemeUsed(), "");
    // The launch arguments are process-wide and would otherwise carry the link into later tests.
    Platform::LaunchArguments::SetDeepLink("");
}

}  // namespace
}  // namespace ZivGames::NativePlugins

/*
 * Checks the wrappers' side of the native boundary: which class and method a call reaches, which
 * arguments it sends, and how results and failures come back. A RecordingNativeClass takes the
 * place of the real class, notes the calls and can return a preset value. Asynchronous calls put
 * three values ahead of their own arguments: the receiver's name and the names of the success and
 * error messages. The tests send the answers themselves through the message queue, and a frame
 * delivers them to the receiver.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/device/MessageQueue.h"
#include "services/AnalyticsLoggerFactory.h"
#include "services/AskForReviewPluginAndroid.h"
#include "services/AskForReviewPluginFactory.h"
#include "services/CrashlyticsPluginFactory.h"
#include "services/ExternalAppOpennerPluginFactory.h"
#include "services/NotificationPluginFactory.h"
#include "services/PluginListener.h"
#include "services/RecordingNativeClass.h"
#include "services/RegionResolverFactory.h"
#include "services/RemoteConfigurationPluginFactory.h"
#include "services/UrlSchemePluginFactory.h"

namespace ZivGames::NativePlugins {
namespace {

using Platform::NativeArguments;
using Platform::NativeValue;
using Testing::RecordingNativeClass;
using Map = std::map<std::string, std::string>;

constexpr float Frame = 0.25f;

// One row of the table: the call to make through a factory and what the native class should then
// have received. The wrapper's name serves just to label failures.
struct Case {
    const char* wrapper;
    const char* nativeClass;
    const char* method;
    std::function<void()> call;
    // The values are held in a variant, so type counts as well as value: an int and a 64-bit
    // integer of the same value are not equal. This is why the strings and the 64-bit time are
    // spelled out in the rows.
    NativeArguments expected;  // after the receiver's three, for asynchronous calls
    bool asynchronous = false;
};

// The rows hold functions and not finished wrappers, so a wrapper is created when the row is
// called, after its recording class is in place.
std::vector<Case> Cases() {
    const std::string s = "s";
    return {
        {"NotificationPluginAndroid",
         "NotificationPluginBridgeInterface",
         "ScheduleNotification",
         [] {
             // Both callbacks are empty, yet a receiver is still created and named in the call, so
             // the row is marked as asynchronous.
             NotificationPluginFactory::CreateNotificationPlugin()->ScheduleNotification(
                 7, 1800000000, "title", "text", "tarrowind://home", {}, {});
         },
         {7, std::int64_t{1800000000}, std::string("title"), std::string("text"),
          std::string("tarrowind://home")},
         true},
        {"NotificationPluginAndroid",
         "NotificationPluginBridgeInterface",
         "RemovePendingNotificationIdentifiers",
         [] {
             // The list travels as a single argument and keeps the caller's order; 3, 1, 2 would
             // show any sorting.
             NotificationPluginFactory::CreateNotificationPlugin()
                 ->RemovePendingNotificationIdentifiers({3, 1, 2});
         },
         {std::vector<int>{3, 1, 2}}},
        {"RemoteConfigurationPluginAndroid",
         "RemoteConfigurationPluginBridgeInterface",
         "init",
         [] {
             // The recorder is set up for exactly this method name, and the bridges do not share
             // one style: "init" and "log" start in lower case, "LogEvent" does not.
             RemoteConfigurationPluginFactory::CreateRemoteConfigurationPlugin()->Init(
                 R"({"a":"1"})", 12.0f, false);
         },
         {std::string(R"({"a":"1"})"), 12.0f, false}},
        {"FasterLoggerAndroid",
         "FasterLoggerPluginBridgeInterface",
         "LogEvent",
         [] {
             AnalyticsLoggerFactory::CreateFasterLogger()->LogEvent("open_app", {{"origin", "o"}},
                                                                    2);
         },
         {std::string("open_app"), Map{{"origin", "o"}}, 2}},
        {"FirebaseLoggerPluginAndroid",
         "FirebaseLoggerPluginBridgeInterface",
         "LogEvent",
         [] { AnalyticsLoggerFactory::CreateFirebaseLogger()->LogEvent("feedback", {}, 0); },
         {std::string("feedback"), Map{}, 0}},
        {"CrashlyticsPluginAndroid",
         "CrashlyticsPluginBridgeInterface",
         "log",
         [] { CrashlyticsPluginFactory::CreateCrashlyticsPlugin()->Log("[Voxel] ", "saved"); },
         {std::string("[Voxel] "), std::string("saved")}},
        {"CrashlyticsPluginAndroid",
         "CrashlyticsPluginBridgeInterface",
         "logException",
         [] {
             // The wrapper sends three values for two: the first line of the stack trace, then the
             // message, then the whole trace. Here "at Load()" is cut off at the line break, while
             // the third value keeps both lines.
             CrashlyticsPluginFactory::CreateCrashlyticsPlugin()->LogException(
                 "boom", "at Load()\nat Start()\n");
         },
         {std::string("at Load()"), std::string("boom"), std::string("at Load()\nat Start()\n")}},
        {"CrashlyticsPluginAndroid",
         "CrashlyticsPluginBridgeInterface",
         "logException",
         [] { CrashlyticsPluginFactory::CreateCrashlyticsPlugin()->LogException("boom", "one"); },
         {std::string("one"), std::string("boom"), std::string("one")}},
        {"CrashlyticsPluginAndroid",
         "CrashlyticsPluginBridgeInterface",
         "setUserId",
         [] { CrashlyticsPluginFactory::CreateCrashlyticsPlugin()->SetUserId("u1"); },
         {std::string("u1")}},
        {"CrashlyticsPluginAndroid",
         "CrashlyticsPluginBridgeInterface",
         "setString",
         [] { CrashlyticsPluginFactory::CreateCrashlyticsPlugin()->SetString("key", "value"); },
         {std::string("key"), std::string("value")}},
        {"AskForReviewPluginAndroid",
         "StoreReviewPluginBridgeInterface",
         "AskForReview",
         [] {
             // The caller gives five texts and the native side gets six, because the wrapper adds
             // the store link at the end.
             AskForReviewPluginFactory::CreateAskForReviewPlugin()->AskForReview(
                 "title", "message", "yes", "no", "later", {}, {});
         },
         {std::string("title"), std::string("message"), std::string("yes"), std::string("no"),
          std::string("later"), AskForReviewPluginAndroid::StoreLink()},
         true},
        {"ExternalAppOpenerPluginAndroid",
         "ExternalAppOpenerPluginBridgeInterface",
         "callExternalApp",
         [] {
             // Empty keys and values are replaced by the placeholders "EmptyKey" and "EmptyValue",
             // and the pair a, b passes unchanged.
             ExternalAppOpennerPluginFactory::CreateExternalAppOpenerPlugin()->CallExternalApp(
                 "com.other.app", {{"", "v"}, {"k", ""}, {"a", "b"}}, {}, {});
         },
         {std::string("com.other.app"), Map{{"EmptyKey", "v"}, {"k", "EmptyValue"}, {"a", "b"}}},
         true},
        {"ExternalAppOpenerPluginAndroid",
         "ExternalAppOpenerPluginBridgeInterface",
         "callExternalApp",
         [] {
             // An empty map stays empty: the placeholders fill gaps in existing pairs and add no
             // pair of their own.
             ExternalAppOpennerPluginFactory::CreateExternalAppOpenerPlugin()->CallExternalApp(
                 "com.other.app", {}, {}, {});
         },
         {std::string("com.other.app"), Map{}},
         true},
    };
}

class PluginWrappersTest : public ::testing::Test {
protected:
    // The message queue outlives a test, so what an earlier one left is thrown away here.
    PluginWrappersTest() { Platform::MessageQueue::TakeAll(); }

    Platform::Engine engine;
};

TEST_F(PluginWrappersTest, EachCallReachesItsNativeClassWithTheArgumentsInOrder) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(std::string(c.wrapper) + " " + c.method);
        // Created anew in each pass, so the record starts empty and one call is exactly what must
        // be found in it.
        RecordingNativeClass native(c.nativeClass, {c.method});
        c.call();
        ASSERT_EQ(native.calls.size(), 1u);
        const NativeArguments& arguments = native.calls[0].arguments;
        if (!c.asynchronous) {
            EXPECT_EQ(arguments, c.expected);
            continue;
        }
        // For ScheduleNotification this is 5 + 3 = 8. The size is checked first because the lines
        // below index the first three arguments and take the rest as a range.
        ASSERT_EQ(arguments.size(), c.expected.size() + 3);
        const std::string receiver = std::get<std::string>(arguments[0]);
        // The hash after the sign differs between plugins, so just the start is compared. The
        // native method "callExternalApp" gives a receiver that starts with "CallExternalApp#".
        EXPECT_TRUE(receiver.starts_with(PluginNative::UpperCaseFirstLetter(c.method) + "#"))
            << receiver;
        EXPECT_EQ(arguments[1], NativeValue{std::string("OnSuccess")});
        EXPECT_EQ(arguments[2], NativeValue{std::string("OnError")});
        EXPECT_EQ(NativeArguments(arguments.begin() + 3, arguments.end()), c.expected);
        // Nothing answers the call, so the receiver must still be waiting under the name that was
        // sent.
        EXPECT_NE(engine.Find(receiver), nullptr);
    }
}

TEST_F(PluginWrappersTest, TypedResultsComeBackFromTheNativeClass) {
    {
        // The third value is what the recorder returns. Its type matters, as the wrapper expects a
        // bool here.
        RecordingNativeClass native("NotificationPluginBridgeInterface",
                                    {"IsRegisteredForNotifications"}, true);
        EXPECT_TRUE(
            NotificationPluginFactory::CreateNotificationPlugin()->IsRegisteredForNotifications());
        EXPECT_EQ(native.calls.at(0).arguments, NativeArguments{});
    }
    struct TextCase {
        const char* nativeClass;
        const char* method;
        std::function<std::string()> call;
    };
    const TextCase cases[] = {
        {"UrlSchemePluginBridgeInterface", "getLastUrlSchemeUsed",
         [] { return UrlSchemePluginFactory::CreateUrlSchemePlugin()->GetLastUrlSchemeUsed(); }},
        {"RegionResolverPluginBridgeInterface", "retrieveDeviceLocationCode",
         [] {
             return RegionResolverFactory::CreateRegionResolver()->RetrieveDeviceLocationCode();
         }},
        {"RemoteConfigurationPluginBridgeInterface", "getRemoteConfigParameter",
         [] {
             return RemoteConfigurationPluginFactory::CreateRemoteConfigurationPlugin()
                 ->GetRemoteConfigParameter("interval");
         }},
    };
    // The same text comes back through three different wrappers, so none of them may alter it on
    // the way.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.method);
        RecordingNativeClass native(c.nativeClass, {c.method}, std::string("answer"));
        EXPECT_EQ(c.call(), "answer");
        ASSERT_EQ(native.calls.size(), 1u);
    }
    // The table above looks at the results alone; this call checks that the parameter's name is
    // sent along. The returned text plays no part here.
    RecordingNativeClass native("RemoteConfigurationPluginBridgeInterface",
                                {"getRemoteConfigParameter"}, std::string("x"));
    RemoteConfigurationPluginFactory::CreateRemoteConfigurationPlugin()->GetRemoteConfigParameter(
        "interval");
    EXPECT_EQ(native.calls.at(0).arguments, NativeArguments{std::string("interval")});
}

TEST_F(PluginWrappersTest, NativeFailuresReachTheCaller) {
    // Removes whatever may be registered under the full name, package included, so the wrapper
    // finds no class to call.
    Platform::NativeClassRegistry::Unregister(PluginAndroid::JavaPackageName() +
                                              ".UrlSchemePluginBridgeInterface");
    EXPECT_THROW(UrlSchemePluginFactory::CreateUrlSchemePlugin()->GetLastUrlSchemeUsed(),
                 Platform::NativeCallError);
    // The class and the method exist this time, but the result is text where a bool is expected.
    // That has to raise the error and not be converted to true.
    RecordingNativeClass native("NotificationPluginBridgeInterface",
                                {"IsRegisteredForNotifications"}, std::string("yes"));
    EXPECT_THROW(
        NotificationPluginFactory::CreateNotificationPlugin()->IsRegisteredForNotifications(),
        Platform::NativeCallError);
}

TEST_F(PluginWrappersTest, TwoAsyncCallsOfOneWrapperShareAReceiverNameAndEachAnswerReachesOne) {
    // The recorder never answers by itself, so the test decides when each answer comes and which
    // kind it is.
    RecordingNativeClass native("NotificationPluginBridgeInterface", {"ScheduleNotification"});
    std::vector<std::string> answers;
    // The label is copied into the callback because the parameter is gone once this function
    // returns. The list is held by reference and lives until the test ends.
    const auto record = [&](std::string label) {
        return
            [&answers, label](const std::string& argument) { answers.push_back(label + argument); };
    };
    const auto plugin = NotificationPluginFactory::CreateNotificationPlugin();
    plugin->ScheduleNotification(1, 10, "a", "b", "c", record("ok1:"), record("failed1:"));
    plugin->ScheduleNotification(2, 20, "a", "b", "c", record("ok2:"), record("failed2:"));
    ASSERT_EQ(native.calls.size(), 2u);
    const std::string name = std::get<std::string>(native.calls[0].arguments[0]);
    // Both calls come from one wrapper, so method and hash agree and the second receiver repeats
    // the first one's name.
    EXPECT_EQ(std::get<std::string>(native.calls[1].arguments[0]), name);

    // The first message goes to the older receiver, which then disappears. The error in the next
    // frame therefore reaches the second call, although both messages were sent to the same name.
    Platform::MessageQueue::SendMessage(name, "OnSuccess", "1");
    engine.RunFrame(Frame);
    Platform::MessageQueue::SendMessage(name, "OnError", "refused");
    engine.RunFrame(Frame);
    EXPECT_EQ(answers, (std::vector<std::string>{"ok1:1", "failed2:refused"}));
    // Both receivers have had their answer, so nothing is left under the shared name.
    EXPECT_EQ(engine.Find(name), nullptr);
}

}  // namespace
}  // namespace ZivGames::NativePlugins

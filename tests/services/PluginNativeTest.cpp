/*
 * Checks how the answer to a native call finds its way back. A plugin creates a scene object, the
 * receiver, named after the method and the plugin's hash, and an answer is a message sent to that
 * name. Here the tests queue the messages themselves; the next engine frame delivers them to a
 * receiver, which calls the matching callback and goes away. The order is therefore to create the
 * receiver, send, run a frame and then check.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/device/MessagePump.h"
#include "platform/device/MessageQueue.h"
#include "services/PluginListener.h"
#include "services/PluginNative.h"

namespace ZivGames::NativePlugins {
namespace {

constexpr float Frame = 0.25f;

// Pins the hash so that complete receiver names can be written into the table.
class FixedHashPlugin : public PluginNative {
public:
    explicit FixedHashPlugin(std::uint32_t hash) : _hash(hash) {}
    std::uint32_t HashCode() const override { return _hash; }

private:
    std::uint32_t _hash;
};

TEST(PluginNativeTest, ReceiverNameIsTheMethodWithAnUpperFirstLetterAndAtLeastFourHexDigits) {
    struct Case {
        const char* method;
        std::uint32_t hash;
        const char* name;
    };
    // Four digits are a minimum and not a fixed width: 0x2a is padded to 002A, while 0x12345 keeps
    // its five digits. An empty method or one that begins with a digit passes through unchanged.
    const Case cases[] = {
        {"scheduleNotification", 0x2a, "ScheduleNotification#002A"},
        {"AskForReview", 0xbeef, "AskForReview#BEEF"},
        {"callExternalApp", 0x12345, "CallExternalApp#12345"},
        {"x", 0xfedcba98, "X#FEDCBA98"},
        {"X", 0, "X#0000"},
        {"", 1, "#0001"},
        {"9lives", 0xabc, "9lives#0ABC"},
    };
    // CreateCallbackObject() puts its receiver into an engine that it is not handed, so one has to
    // exist by then.
    Platform::Engine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(PluginNative::ReceiverName(c.method, c.hash), c.name);
        EXPECT_EQ(FixedHashPlugin(c.hash).CreateCallbackObject(c.method, {}, {}), c.name);
    }
}

TEST(PluginNativeTest, UpperCaseFirstLetter) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Just the first character changes: in "aB c" the second word stays in lower case.
    const Case cases[] = {{"", ""}, {"a", "A"}, {"ab", "Ab"}, {"aB c", "AB c"}, {"Ab", "Ab"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PluginNative::UpperCaseFirstLetter(c.text), c.expected);
    }
}

class CallbackObjectTest : public ::testing::Test {
protected:
    // The queue is process-wide, so a message left by an earlier test could otherwise be delivered
    // in this one.
    CallbackObjectTest() { Platform::MessageQueue::TakeAll(); }

    Platform::Engine engine;
    PluginNative plugin;
    std::vector<std::string> answers;

    PluginCallback Record(std::string label) {
        return [this, label](const std::string& argument) {
            answers.push_back(label + ":" + argument);
        };
    }
};

TEST_F(CallbackObjectTest, TheReceiverSurvivesSceneLoadsAndTheWrapperKeepsItsHash) {
    EXPECT_EQ(plugin.HashCode(), plugin.HashCode());
    const std::string name = plugin.CreateCallbackObject("log", {}, {});
    EXPECT_EQ(name, fmt::format("Log#{:04X}", plugin.HashCode()));
    Platform::SceneObject* receiver = engine.Find(name);
    ASSERT_NE(receiver, nullptr);
    // The persistent scene stays when other scenes are unloaded, so an answer that comes after a
    // scene change still finds its receiver.
    EXPECT_EQ(&receiver->GetScene(), &engine.Scenes().PersistentScene());
    EXPECT_NE(receiver->GetComponent<PluginListener>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Platform::MessagePump>(), nullptr);
}

TEST_F(CallbackObjectTest, TwoReceiversOfOneNameTakeOneAnswerEachAndGo) {
    const std::string first =
        plugin.CreateCallbackObject("Ask", Record("success1"), Record("error1"));
    const std::string second =
        plugin.CreateCallbackObject("Ask", Record("success2"), Record("error2"));
    // One plugin and one method give one name, so a message cannot tell which call it answers. The
    // receivers are served in the order they were created.
    ASSERT_EQ(first, second);
    ASSERT_EQ(engine.FindObjectsOfType<PluginListener>().size(), 2u);

    Platform::MessageQueue::SendMessage(first, "OnSuccess", "a");
    engine.RunFrame(Frame);
    EXPECT_EQ(answers, std::vector<std::string>{"success1:a"});
    ASSERT_EQ(engine.FindObjectsOfType<PluginListener>().size(), 1u);

    Platform::MessageQueue::SendMessage(first, "OnError", "b");
    // The error has already used up the last receiver, so this message finds nobody and is
    // dropped.
    Platform::MessageQueue::SendMessage(first, "OnSuccess", "c");
    engine.RunFrame(Frame);
    EXPECT_EQ(answers, (std::vector<std::string>{"success1:a", "error2:b"}));
    EXPECT_TRUE(engine.FindObjectsOfType<PluginListener>().empty());
}

TEST_F(CallbackObjectTest, BothAnswersInOneFrameReachBothReceivers) {
    const std::string name = plugin.CreateCallbackObject("Ask", Record("s1"), Record("e1"));
    plugin.CreateCallbackObject("Ask", Record("s2"), Record("e2"));
    // The first receiver must stop taking messages as soon as it has been answered, even within
    // the same frame; otherwise "y" would not reach the second one.
    Platform::MessageQueue::SendMessage(name, "OnError", "x");
    Platform::MessageQueue::SendMessage(name, "OnSuccess", "y");
    engine.RunFrame(Frame);
    EXPECT_EQ(answers, (std::vector<std::string>{"e1:x", "s2:y"}));
    EXPECT_TRUE(engine.FindObjectsOfType<PluginListener>().empty());
}

TEST_F(CallbackObjectTest, AnAnswerWithAbsentCallbacksStillDestroysTheReceiver) {
    const std::string name = plugin.CreateCallbackObject("Ask", {}, {});
    // There is no callback to run, but the answer still ends the receiver's task.
    Platform::MessageQueue::SendMessage(name, "OnSuccess", "ignored");
    engine.RunFrame(Frame);
    EXPECT_EQ(engine.Find(name), nullptr);
}

TEST_F(CallbackObjectTest, WithoutAnAnswerTheReceiverStays) {
    const std::string name = plugin.CreateCallbackObject("Ask", Record("s"), Record("e"));
    // Frames alone do not end the wait: after 0.75 s without a message the receiver is still
    // there.
    engine.RunFrames(3, Frame);
    EXPECT_NE(engine.Find(name), nullptr);
    EXPECT_TRUE(answers.empty());
}

}  // namespace
}  // namespace ZivGames::NativePlugins

/*
 * Checks the way of a message from any thread to a component. MessageQueue::SendMessage stores it,
 * and during RunFrame the pump takes the stored messages, finds each target object by name and
 * offers the method name and argument to its receiver. The queue is shared by the whole process,
 * while each test has its own engine and pump.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/IMessageReceiver.h"
#include "platform/device/MessagePump.h"
#include "platform/device/MessageQueue.h"

namespace Platform {
namespace {

constexpr float Frame = 0.25f;

class Receiver : public Component, public IMessageReceiver {
public:
    bool ReceiveMessage(std::string_view methodName, const std::string& argument) override {
        if (methodName != "Answer") {
            // False means that this receiver has no such method, which ends in a logged warning
            // and a dropped message.
            return false;
        }
        received.push_back(argument);
        return true;
    }

    std::vector<std::string> received;
};

class MessagePumpTest : public ::testing::Test {
protected:
    MessagePumpTest() {
        // Messages left over from an earlier test could otherwise reach this test's objects, which
        // reuse the name "Target".
        MessageQueue::TakeAll();
        MessagePump::Ensure(engine);
    }

    Engine engine;
};

TEST_F(MessagePumpTest, MessagesFromWorkerThreadsArriveInTheNextFrameUpdateInOrder) {
    Receiver& receiver = engine.CreateObject("Target").AddComponent<Receiver>();
    std::thread worker([] {
        MessageQueue::SendMessage("Target", "Answer", "first");
        MessageQueue::SendMessage("Target", "Answer", "second");
    });
    // Joining before the frame guarantees that both messages are queued, so the result does not
    // depend on thread timing.
    worker.join();
    EXPECT_TRUE(receiver.received.empty()) << "delivered only in the frame loop";
    engine.RunFrame(Frame);
    EXPECT_EQ(receiver.received, (std::vector<std::string>{"first", "second"}));
    // A second frame must add nothing: delivered messages have left the queue.
    engine.RunFrame(Frame);
    EXPECT_EQ(receiver.received.size(), 2u);
}

TEST_F(MessagePumpTest, OneEnsuredPumpSurvivesSceneLoadsAndDeliversOnce) {
    // The fixture has already ensured a pump, so both calls here must return that one. It lives in
    // the persistent scene, which keeps it across scene loads.
    MessagePump& pump = MessagePump::Ensure(engine);
    EXPECT_EQ(&MessagePump::Ensure(engine), &pump);
    EXPECT_EQ(&pump.Object().GetScene(), &engine.Scenes().PersistentScene());
    Receiver& receiver = engine.CreateObject("Target").AddComponent<Receiver>();
    MessageQueue::SendMessage("Target", "Answer", "once");
    engine.RunFrame(Frame);
    EXPECT_EQ(receiver.received, std::vector<std::string>{"once"});
}

TEST_F(MessagePumpTest, MessagesWithoutObjectOrMethodAreLoggedAndDropped) {
    LogCapture log;
    Receiver& receiver = engine.CreateObject("Target").AddComponent<Receiver>();
    MessageQueue::SendMessage("Nobody", "Answer", "lost");
    MessageQueue::SendMessage("Target", "Unknown", "lost");
    engine.RunFrame(Frame);
    EXPECT_TRUE(receiver.received.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Nobody\""), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Unknown"), 1);
}

}  // namespace
}  // namespace Platform

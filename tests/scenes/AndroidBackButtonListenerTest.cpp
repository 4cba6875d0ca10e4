/*
 * Checks what one press of the back key does: it is broadcast, then an open window may take it,
 * and only otherwise may the current scene go back in the history. The tests drive either the
 * simulated keyboard or the listener directly, then let scene changes settle and compare the
 * active scene, the history, the broadcast count and the listener's lock. The broadcaster and the
 * window takers are shared statics, so the helpers here join and leave them within their own
 * lifetime.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/IMessageSubscriber.h"
#include "common/MessageBroadcaster.h"
#include "common/Messages.h"
#include "platform/input/Keyboard.h"
#include "scenes/AndroidBackButtonListener.h"
#include "scenes/BackKeyTakers.h"
#include "scenes/SceneFlowFixture.h"

namespace Ziv::Android {
namespace {

using namespace ZivGames::SceneManagement::Testing;

// Counts the back key's broadcasts.
struct BackMessages : Broadcaster::IMessageSubscriber<AndroidBackButtonClickedMessage> {
    BackMessages() { Broadcaster::MessageBroadcaster::Instance().Subscribe(*this); }
    ~BackMessages() override { Broadcaster::MessageBroadcaster::Instance().Unsubscribe(*this); }
    void OnMessageReceived(const AndroidBackButtonClickedMessage&) override { ++count; }
    int count = 0;
};

// A modal window that closes on the back key.
struct FakeWindow : IBackKeyTaker {
    // A destroyed window must not stay among the takers. Leave also runs here for windows that
    // never opened or have already left.
    ~FakeWindow() override { BackKeyTakers::Leave(*this); }
    void Open() {
        open = true;
        BackKeyTakers::Join(*this);
    }
    // True means the key is used up, so neither a window below nor the scene sees it. The window
    // leaves the takers from inside this call, so the list changes while the key is being offered.
    bool TakeBackKey() override {
        ++offers;
        if (!open) {
            return false;
        }
        open = false;
        BackKeyTakers::Leave(*this);
        return true;
    }
    bool open = false;
    int offers = 0;
};

// The world scene goes back on the back key; the start scene's entry is switched off; the
// catalogue has none.
class AndroidBackButtonListenerTest : public SceneFlowFixture {
protected:
    AndroidBackButtonListenerTest() {
        listener = &engine.CreateObject("BackButton").AddComponent<AndroidBackButtonListener>();
        listener->SetScenes({{WorldScene, true}, {StartScene, false}});
    }

    // The key acts on its release, so a press takes two frames: one that sees it down and one that
    // sees it up.
    void PressBack() {
        keyboard.Press(Platform::KeyCode::Escape);
        engine.RunFrame(Frame);
        keyboard.Release(Platform::KeyCode::Escape);
        engine.RunFrame(Frame);  // the release is seen in this frame
    }

    // Catalogue, then the scene.
    void Visit(const std::string& scene) {
        // Leaves the history as the catalogue alone, or as the catalogue followed by the scene,
        // which gives the back key somewhere to go.
        OpenCatalogue();
        if (scene != Catalogue) {
            loader->LoadSubScene(scene, true, false);
            ASSERT_TRUE(Settle());
        }
    }

    // Counts over the whole test's log, so the figure adds up across presses and cases.
    int Executions() const {
        return log.Count(Platform::LogLevel::Info, "Android Back Button listener executing");
    }

    // The engine belongs to the base fixture, so it exists before the keyboard takes its time and
    // outlives it.
    Platform::Keyboard keyboard{engine.Time()};
    BackMessages messages;
    FakeWindow window;
    AndroidBackButtonListener* listener = nullptr;
};

TEST_F(AndroidBackButtonListenerTest, TheBackKeyPerSceneWithAndWithoutAnOpenWindow) {
    struct Case {
        const char* scene;
        bool windowOpen;
        const char* sceneAfter;
        History historyAfter;
    };
    // Only the world scene without a window changes scene. With a window the key closes it and the
    // scene stays, even where the back key would do nothing.
    const Case cases[] = {
        {WorldScene, false, Catalogue, {Catalogue}},
        {WorldScene, true, WorldScene, {Catalogue, WorldScene}},
        {Catalogue, false, Catalogue, {Catalogue}},
        {Catalogue, true, Catalogue, {Catalogue}},
        {StartScene, false, StartScene, {Catalogue, StartScene}},
        {StartScene, true, StartScene, {Catalogue, StartScene}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scene << (c.windowOpen ? " with a window" : ""));
        Visit(c.scene);
        if (c.windowOpen) {
            window.Open();
        }
        const int broadcasts = messages.count;
        PressBack();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(messages.count, broadcasts + 1) << "every release is broadcast";
        EXPECT_EQ(ActiveScene(), c.sceneAfter);
        EXPECT_EQ(loader->SceneHistory(), c.historyAfter);
        EXPECT_FALSE(window.open);
        EXPECT_FALSE(listener->BackButtonLocked());
        // The cases share one loader, so the history is emptied before the next visit.
        loader->ClearHistory();
    }
    // Of the six presses, just the first reaches the listener's action; a window, a switched-off
    // entry or a missing one stops the rest.
    EXPECT_EQ(Executions(), 1);
}

TEST_F(AndroidBackButtonListenerTest, AClosedWindowLetsTheNextPressGoBack) {
    Visit(WorldScene);
    window.Open();
    PressBack();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window.offers, 1);
    PressBack();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(window.offers, 1) << "a closed window left the takers";
    EXPECT_EQ(ActiveScene(), Catalogue);
}

TEST_F(AndroidBackButtonListenerTest, TheLastOpenedWindowClosesFirst) {
    Visit(WorldScene);
    FakeWindow above;
    window.Open();
    above.Open();
    PressBack();
    EXPECT_FALSE(above.open);
    EXPECT_TRUE(window.open);
    // The offering ends at the first window that takes the key, so the lower one was not even
    // asked.
    EXPECT_EQ(window.offers, 0);
    PressBack();
    EXPECT_FALSE(window.open);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ActiveScene(), WorldScene);
}

TEST_F(AndroidBackButtonListenerTest, ABackPressDuringAChangeIsBroadcastAndTheLockComesOffAtOnce) {
    Visit(WorldScene);
    loader->LoadSubScene(StartScene, true, false);
    // One frame starts the change without finishing it, so the press below lands in the middle.
    engine.RunFrame(Frame);
    ASSERT_EQ(ActiveScene(), WorldScene);
    listener->OnBackButtonCLicked();
    EXPECT_EQ(messages.count, 1);
    EXPECT_EQ(Executions(), 1) << "the listener took it";
    EXPECT_FALSE(listener->BackButtonLocked()) << "the loader ignored it and called back once";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ActiveScene(), StartScene);
    EXPECT_EQ(loader->SceneHistory(), (History{Catalogue, WorldScene, StartScene}));
}

TEST_F(AndroidBackButtonListenerTest, APressWhileGoingBackIsBroadcastButLocked) {
    Visit(WorldScene);
    listener->OnBackButtonCLicked();
    EXPECT_TRUE(listener->BackButtonLocked());
    // Three frames are too few for the change to finish, so the lock still holds: the second press
    // raises the broadcasts to 2 but the executions stay at 1. The lock comes off once the change
    // has settled.
    engine.RunFrames(3, Frame);
    listener->OnBackButtonCLicked();
    EXPECT_EQ(messages.count, 2);
    EXPECT_EQ(Executions(), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ActiveScene(), Catalogue);
    EXPECT_EQ(loader->SceneHistory(), History{Catalogue});
    EXPECT_FALSE(listener->BackButtonLocked());
}

}  // namespace
}  // namespace Ziv::Android

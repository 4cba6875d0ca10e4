/*
 * Tests how the window manager opens, stacks, hides and closes windows through their transitions,
 * and how it deals with pointers, the back key and the screen's orientation. Animations move on
 * when a test runs engine frames, so alpha and position can be checked step by step. A window that
 * closes through a transition stays in the manager's count until the transition ends, and its
 * object is then destroyed. Checks made after that use a handle or the names in the destroyed log,
 * not the raw pointer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/MessageBroadcaster.h"
#include "common/Messages.h"
#include "platform/core/Log.h"
#include "scenes/BackKeyTakers.h"
#include "scenes/windows/WindowsFixture.h"

namespace ZivGames::WindowTests {
namespace {

using Orientation = Platform::Screen::Orientation;

class WindowsManagerTest : public WindowsFixture {};

// Each check comes before its frame, so the first one sees the state that Show or CloseWindow
// leaves behind. Closing takes four frames to reach alpha 0 and a fifth to finish, which is why
// the window still counts as open at alpha 0.
TEST_F(WindowsManagerTest, FadeOpensAndClosesThroughTheHoldersAlpha) {
    FadeWindow* window = Show<FadeWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->WindowHolder()->Name(), "WindowHolder - ZivGames.WindowTests.FadeWindow");
    EXPECT_TRUE(Shown(*window));
    // A linear curve over one second, a step at the end of each frame of a quarter second.
    for (float expected : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        EXPECT_FLOAT_EQ(Alpha(*window), expected);
        engine.RunFrame(Frame);
    }
    window->CloseWindow();
    for (float expected : {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}) {
        EXPECT_FLOAT_EQ(Alpha(*window), expected);
        EXPECT_EQ(manager.GetNumberOfOpenWindows(), 1);
        engine.RunFrame(Frame);
    }
    EXPECT_EQ(manager.GetNumberOfOpenWindows(), 0);
    EXPECT_EQ(destroyed, std::vector<std::string>{"ZivGames.WindowTests.FadeWindow(Clone)"});
}

TEST_F(WindowsManagerTest, PanSlidesTheWindowsByTheirWidth) {
    PlainWindow* below = Show<PlainWindow>();
    // The second flag hides the window below, but only once the pan is over: it has to stay
    // visible while it slides out.
    PanWindow* top = Show<PanWindow>(false, true);
    ASSERT_NE(engine.Find("TransitionHelperObjectTo"), nullptr);
    // Exponential ease-out over half a second: the eased progress after each eighth.
    for (float progress : {0.8232233f, 0.96875f, 0.9944757f, 1.0f}) {
        engine.RunFrame(0.125f);
        // The eased progress is 1 - 2^(-10t), with t the share of the half second, and exactly 1
        // at the end. At t = 0.25 it is 0.8232, so the lower window is at 400 - 658.6 = -258.6 and
        // the upper one at 1200 - 658.6 = 541.4, still one window width apart.
        EXPECT_NEAR(X(*below), 400 - 800 * progress, 1e-2f);
        EXPECT_NEAR(X(*top), 1200 - 800 * progress, 1e-2f);
    }
    EXPECT_FALSE(Shown(*below));
    EXPECT_EQ(engine.Find("TransitionHelperObjectTo"), nullptr);

    top->CloseWindow();
    EXPECT_TRUE(Shown(*below));
    // The fourth step destroys the window, so a progress of 1 is missing from the list below and
    // only the handle is asked after it.
    const Platform::Handle<AbstractWindow> closing(top);
    for (float progress : {0.8232233f, 0.96875f, 0.9944757f}) {
        engine.RunFrame(0.125f);
        EXPECT_NEAR(X(*top), 400 + 800 * progress, 1e-2f);
        EXPECT_NEAR(X(*below), -400 + 800 * progress, 1e-2f);
    }
    engine.RunFrame(0.125f);
    EXPECT_FALSE(closing.IsValid());
    EXPECT_NEAR(X(*below), 400, 1e-2f);
    EXPECT_EQ(manager.GetNumberOfOpenWindows(), 1);
    EXPECT_EQ(manager.GetTopWindow(), below);
}

// Moves that would leave half the window on screen under a scaled canvas still carry it off.
TEST_F(WindowsManagerTest, PanMovesByTheWindowsWidthOnTheScreen) {
    // The canvas is scaled by 2, so a window 800 units wide covers 1600 pixels with its centre at
    // 800. A move of 800 pixels would leave the centre at 0 and the right half on screen; the full
    // width takes it to -800.
    windowCanvas.Object().AddComponent<Platform::Ui::CanvasScaler>().SetReferenceResolution(
        {800, 600});
    ui.SetScreenSize({1600, 1200});
    ui.Update();
    PlainWindow* below = Show<PlainWindow>();
    Show<PanWindow>();
    engine.RunFrames(4, 0.125f);
    EXPECT_NEAR(X(*below), 800 - 1600, 1e-2f);
}

// With frames of a tenth of a second, the screen turns in the second frame, the new window is
// visible after the third and the cover has gone by the seventh. Each turn sends one orientation
// message.
TEST_F(WindowsManagerTest, RotationTurnsTheScreenForAPortraitWindowAndBack) {
    struct Recorder
        : Ziv::Broadcaster::IMessageSubscriber<Ziv::Broadcaster::OnOrientationChangeMessage> {
        std::vector<Ziv::Broadcaster::OnOrientationChangeMessage::ScreenOrientation> turns;
        void OnMessageReceived(const Ziv::Broadcaster::OnOrientationChangeMessage& m) override {
            turns.push_back(m.Orientation);
        }
    } recorder;
    auto& bus = Ziv::Broadcaster::MessageBroadcaster::Instance();
    // The bus is a shared instance and recorder a local, so it must be unsubscribed before the
    // test returns. The checks in between are EXPECTs, which carry on after a failure; a failed
    // ASSERT would skip that line.
    bus.Subscribe<Ziv::Broadcaster::OnOrientationChangeMessage>(recorder);
    using Turn = Ziv::Broadcaster::OnOrientationChangeMessage::ScreenOrientation;

    PlainWindow* below = Show<PlainWindow>();
    PortraitWindow* window = Show<PortraitWindow>();
    EXPECT_FLOAT_EQ(Alpha(*window), 0.0f);
    EXPECT_NE(engine.Find("RotationCover(Clone)"), nullptr);
    engine.RunFrame(0.1f);
    EXPECT_EQ(Platform::Screen::GetOrientation(), Orientation::LandscapeLeft);
    engine.RunFrame(0.1f);
    EXPECT_EQ(Platform::Screen::GetOrientation(), Orientation::Portrait);
    EXPECT_EQ(recorder.turns, std::vector<Turn>{Turn::Portrait});
    engine.RunFrame(0.1f);
    EXPECT_FLOAT_EQ(Alpha(*window), 1.0f);
    engine.RunFrames(4, 0.1f);
    EXPECT_EQ(engine.Find("RotationCover(Clone)"), nullptr);

    // Over a landscape window, in portrait: the rotation turns it back.
    window->CloseWindow();
    // The lower window has no transition of its own; the closing window's rotation hides it and
    // shows it again after the turn.
    EXPECT_FLOAT_EQ(Alpha(*below), 0.0f);
    engine.RunFrames(3, 0.1f);
    EXPECT_EQ(Platform::Screen::GetOrientation(), Orientation::LandscapeLeft);
    EXPECT_FLOAT_EQ(Alpha(*below), 1.0f);
    engine.RunFrames(4, 0.1f);
    EXPECT_EQ(manager.GetNumberOfOpenWindows(), 1);
    EXPECT_EQ(manager.GetTopWindow(), below);
    // The outer parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(recorder.turns, (std::vector<Turn>{Turn::Portrait, Turn::Landscape}));
    bus.Unsubscribe<Ziv::Broadcaster::OnOrientationChangeMessage>(recorder);
}

// What happens to the window below when one opens over it, by transition and flags.
TEST_F(WindowsManagerTest, TheWindowBelowFollowsTheFlags) {
    // belowShown is read only where openAfter is 2; in the destroy case there is no window left to
    // ask. Without a transition neither flag has an effect.
    struct Case {
        const char* name;
        bool withTransition, destroyLastWindow, disableLastWindow;
        int openAfter;
        bool belowShown;
    };
    const std::vector<Case> cases = {
        {"no transition, destroy asked", false, true, false, 2, true},
        {"no transition, disable asked", false, false, true, 2, true},
        {"fade, destroy", true, true, false, 1, false},
        {"fade, disable", true, false, true, 2, false},
        {"fade, neither", true, false, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainWindow* below = Show<PlainWindow>();
        const Platform::Handle<AbstractWindow> belowHandle(below);
        // The two arms have different pointer types; the cast to the base gives the conditional a
        // common one.
        AbstractWindow* top = c.withTransition
                                  ? static_cast<AbstractWindow*>(
                                        Show<FadeWindow>(c.destroyLastWindow, c.disableLastWindow))
                                  : Show<PlainWindow>(c.destroyLastWindow, c.disableLastWindow);
        engine.RunFrames(6, Frame);
        EXPECT_EQ(manager.GetNumberOfOpenWindows(), c.openAfter);
        EXPECT_EQ(manager.GetTopWindow(), top);
        if (c.openAfter == 2) {
            EXPECT_EQ(manager.GetStackSecondFromTop(), below);
            EXPECT_EQ(Shown(*below), c.belowShown);
        } else {
            EXPECT_FALSE(belowHandle.IsValid());
            EXPECT_EQ(manager.GetStackSecondFromTop(), nullptr);
        }
        // The cases share one manager, so the stack is emptied here; windows left over would add
        // to the next case's count.
        manager.CloseAllWindows(nullptr);
        engine.RunFrame(Frame);
    }
}

TEST_F(WindowsManagerTest, AHiddenWindowComesBackUnchangedWhenTheTopCloses) {
    PlainWindow* below = Show<PlainWindow>();
    FadeWindow* top = Show<FadeWindow>(false, true);
    engine.RunFrames(6, Frame);
    ASSERT_FALSE(Shown(*below));
    top->CloseWindow();
    engine.RunFrames(6, Frame);
    EXPECT_EQ(manager.GetTopWindow(), below);
    EXPECT_TRUE(Shown(*below));
    EXPECT_EQ(destroyed, std::vector<std::string>{"ZivGames.WindowTests.FadeWindow(Clone)"});
}

// The base transition animates nothing, yet the old window is destroyed at its end and not in
// Show: both windows are open until one frame has run.
TEST_F(WindowsManagerTest, ThePlainTransitionShowsTheWindowAfterOneFrame) {
    Show<PlainWindow>();
    BaseTransitionWindow* top = Show<BaseTransitionWindow>(true, false);
    EXPECT_TRUE(Shown(*top));
    EXPECT_EQ(manager.GetNumberOfOpenWindows(), 2);
    engine.RunFrame(Frame);
    EXPECT_EQ(manager.GetNumberOfOpenWindows(), 1);
    EXPECT_EQ(manager.GetTopWindow(), top);
    EXPECT_EQ(destroyed, std::vector<std::string>{"ZivGames.WindowTests.PlainWindow(Clone)"});
}

// Count, callback and orientation are checked before another frame runs, so no closing transition
// is waited for. Portrait is set by hand, with no portrait window open, so the turn back comes
// from CloseAllWindows itself.
TEST_F(WindowsManagerTest, CloseAllDestroysFromTheTopDownAtOnceAndTurnsToLandscape) {
    Show<FadeWindow>();
    Show<PanWindow>();
    Show<PlainWindow>();
    engine.RunFrames(6, Frame);
    Platform::Screen::SetOrientation(Orientation::Portrait);
    bool finished = false;
    manager.CloseAllWindows([&finished] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_EQ(manager.GetNumberOfOpenWindows(), 0);
    EXPECT_EQ(Platform::Screen::GetOrientation(), Orientation::LandscapeLeft);
    engine.RunFrame(Frame);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"ZivGames.WindowTests.PlainWindow(Clone)",
                                                   "ZivGames.WindowTests.PanWindow(Clone)",
                                                   "ZivGames.WindowTests.FadeWindow(Clone)"}));
}

// The window canvas lies over the scene's: an open window takes every tap, also where it shows
// nothing, until it has gone.
TEST_F(WindowsManagerTest, AnOpenWindowKeepsPointersFromWhatLiesBehind) {
    auto& behind = Platform::Ui::UiTree::AddImage(engine, "Behind", sceneCanvas, {0, 0}, {800, 600})
                       .Object()
                       .AddComponent<Platform::Ui::Button>();
    int behindClicks = 0;
    behind.AddClickHandler([&behindClicks] { ++behindClicks; });
    engine.RunFrame(Frame);
    // Shows first that the button behind can be reached; without this the later checks for no
    // click would prove nothing.
    Tap({50, 50});
    EXPECT_EQ(behindClicks, 1);

    FadeWindow* window = Show<FadeWindow>();
    auto* own = window->Object().GetComponentInChildren<Platform::Ui::Button>();
    int ownClicks = 0;
    own->AddClickHandler([&ownClicks] { ++ownClicks; });
    engine.RunFrames(5, Frame);
    // This point misses the window's button, which spans 350 to 450 by 275 to 325, and lands on
    // the clear holder; Middle hits the button.
    Tap({50, 50});
    Tap(Middle);
    EXPECT_EQ(behindClicks, 1);
    EXPECT_EQ(ownClicks, 1);

    window->CloseWindow();
    // Two frames into the fade the window is at alpha 0.5 and still blocks; four more carry it
    // past the fifth frame, in which it goes.
    engine.RunFrames(2, Frame);
    Tap({50, 50});
    EXPECT_EQ(behindClicks, 1);
    engine.RunFrames(4, Frame);
    Tap({50, 50});
    EXPECT_EQ(behindClicks, 2);
}

// The manager takes the back key while a window is open, so the key closes it before any scene
// change.
TEST_F(WindowsManagerTest, TheBackKeyClosesTheTopWindowOnce) {
    EXPECT_FALSE(Ziv::Android::BackKeyTakers::Offer());
    PlainWindow* below = Show<PlainWindow>();
    FadeWindow* top = Show<FadeWindow>();
    engine.RunFrames(6, Frame);

    EXPECT_TRUE(Ziv::Android::BackKeyTakers::Offer());
    EXPECT_TRUE(top->IsClosing());
    engine.RunFrame(Frame);
    // Pressed again while the top one fades out: taken, and the one below stays.
    EXPECT_TRUE(Ziv::Android::BackKeyTakers::Offer());
    engine.RunFrames(5, Frame);
    EXPECT_EQ(manager.GetNumberOfOpenWindows(), 1);
    EXPECT_EQ(manager.GetTopWindow(), below);

    // PlainWindow has no transition, so this press closes it at once, without a frame, and the
    // manager then stops taking the key.
    EXPECT_TRUE(Ziv::Android::BackKeyTakers::Offer());
    EXPECT_EQ(manager.GetNumberOfOpenWindows(), 0);
    EXPECT_FALSE(Ziv::Android::BackKeyTakers::Offer());
}

// The fade is one asset: a close that starts while it still opens the window takes it over,
// and the window below is left alone.
TEST_F(WindowsManagerTest, ClosingDuringTheOpenFadeTakesTheTransitionOver) {
    PlainWindow* below = Show<PlainWindow>();
    FadeWindow* top = Show<FadeWindow>();
    engine.RunFrames(2, Frame);
    ASSERT_FLOAT_EQ(Alpha(*top), 0.5f);
    EXPECT_TRUE(Ziv::Android::BackKeyTakers::Offer());
    const Platform::Handle<AbstractWindow> closing(top);
    for (float expected : {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}) {
        // Closing starts from full alpha, not from the 0.5 reached so far, and takes its whole
        // second. The handle is asserted first because a destroyed window must not be read through
        // top.
        ASSERT_TRUE(closing.IsValid());
        EXPECT_FLOAT_EQ(Alpha(*top), expected);
        EXPECT_FLOAT_EQ(Alpha(*below), 1.0f);
        engine.RunFrame(Frame);
    }
    EXPECT_FALSE(closing.IsValid());
    EXPECT_EQ(manager.GetTopWindow(), below);
    EXPECT_EQ(destroyed, std::vector<std::string>{"ZivGames.WindowTests.FadeWindow(Clone)"});
}

// The fixture registers the classes derived from TestWindow but not TestWindow itself, so the
// manager has no template for it and opens nothing.
TEST_F(WindowsManagerTest, AWindowWithoutATemplateIsRefused) {
    Platform::LogCapture log;
    EXPECT_EQ(Show<TestWindow>(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "ZivGames.WindowTests.TestWindow"), 1);
    EXPECT_EQ(manager.GetNumberOfOpenWindows(), 0);
}

TEST_F(WindowsManagerTest, ATransitionWithoutItsWindowIsNotCompleted) {
    Platform::LogCapture log;
    int finished = 0;
    fade->OnFinish.Add([&finished] { ++finished; });
    fade->InitializeTransition(nullptr, nullptr);
    fade->InitOpenWindowTransition(nullptr, nullptr);
    fade->InitClosePageTransition(nullptr, nullptr);
    // The frames give a fade that had started after all the time to finish, so the zero below
    // covers late calls too.
    engine.RunFrames(6, Frame);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "Transition could not be completed."), 2);
    EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace ZivGames::WindowTests

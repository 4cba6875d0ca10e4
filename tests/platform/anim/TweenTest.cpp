/*
 * Checks the easing curves against a table of numbers, then tweens that move transforms and UI
 * rectangles as the engine's frames advance. Settings builds a tween's settings with a callback
 * that counts completions, and the tests read positions between frames. A tween is a component on
 * the moved object and is gone from it some frames after it ends or is cancelled.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/anim/EaseType.h"
#include "platform/anim/Tween.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTween.h"
#include "platform/ui/UiTree.h"

namespace Platform {
namespace {

// Penner's easing equations at a quarter, a half and three quarters of the way.
TEST(EaseTest, EachTypeFollowsItsEquation) {
    struct Case {
        EaseType type;
        float quarter, half, threeQuarters;
    };
    // OutQuad at a quarter, for instance, is 1 - 0.75 * 0.75 = 0.4375. The Back types leave the
    // range from 0 to 1 on the way, so values must not be clamped to it.
    const std::vector<Case> cases = {
        {EaseType::Linear, 0.25f, 0.5f, 0.75f},
        {EaseType::InQuad, 0.0625f, 0.25f, 0.5625f},
        {EaseType::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {EaseType::InOutQuad, 0.125f, 0.5f, 0.875f},
        {EaseType::InCubic, 0.015625f, 0.125f, 0.421875f},
        {EaseType::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {EaseType::InOutCubic, 0.0625f, 0.5f, 0.9375f},
        {EaseType::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
        {EaseType::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
        {EaseType::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
        {EaseType::InExpo, 0.0055243f, 0.03125f, 0.1767767f},
        {EaseType::OutExpo, 0.8232233f, 0.96875f, 0.9944757f},
        {EaseType::InOutExpo, 0.015625f, 0.5f, 0.984375f},
        {EaseType::InBack, -0.0641366f, -0.0876975f, 0.1825903f},
        {EaseType::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
        {EaseType::InOutBack, -0.0996818f, 0.5f, 1.0996818f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Every type has to start at 0 and end at 1. The tolerance is tight enough to matter for
        // InExpo, whose bare formula gives 2^-10, about 0.001, at the start.
        EXPECT_NEAR(Ease(c.type, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Ease(c.type, 0.25f), c.quarter, 1e-5f);
        EXPECT_NEAR(Ease(c.type, 0.5f), c.half, 1e-5f);
        EXPECT_NEAR(Ease(c.type, 0.75f), c.threeQuarters, 1e-5f);
        EXPECT_NEAR(Ease(c.type, 1.0f), 1.0f, 1e-6f);
    }
}

class TweenTest : public ::testing::Test {
protected:
    TweenSettings Settings(float duration, EaseType ease) {
        // The callback captures the fixture, so it must not be called after the test has ended.
        return {duration, ease, [this] { ++completions; }};
    }

    Engine engine;
    // Initialised from the engine, which therefore has to be declared before it.
    SceneObject& mover = engine.CreateObject("Mover");
    int completions = 0;
};

TEST_F(TweenTest, MovesTheWorldPositionFrameByFrameAndCompletesOnce) {
    SceneObject& parent = engine.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    // With false the mover keeps its local position of zero, so it jumps to the parent's x of 10
    // and the tween starts there.
    mover.GetTransform().SetParent(&parent.GetTransform(), false);
    // The target is a world position: the way to go is 4 in x and 8 in y.
    Tween::MoveTo(mover.GetTransform(), {14, 8, 0}, Settings(1.0f, EaseType::OutQuad));

    // OutQuad at 0.25, 0.5, 0.75 and the end; the start was x 10, y 0.
    const std::vector<float> progress = {0.4375f, 0.75f, 0.9375f, 1.0f};
    for (float expected : progress) {
        // After the first frame the eased progress is 0.4375, so x is 10 + 4 * 0.4375 = 11.75 and
        // y is 3.5.
        engine.RunFrame(0.25f);
        EXPECT_NEAR(mover.GetTransform().Position().x, 10 + 4 * expected, 1e-4f);
        EXPECT_NEAR(mover.GetTransform().Position().y, 8 * expected, 1e-4f);
    }
    EXPECT_EQ(completions, 1);
    // Further frames would show a second completion or a drift past the target.
    engine.RunFrames(3, 0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(mover.GetComponent<Tween>(), nullptr);
    EXPECT_EQ(mover.GetTransform().Position(), glm::vec3(14, 8, 0));
}

TEST_F(TweenTest, RunsOnGameTime) {
    engine.SetTimeScale(0.5f);
    Tween::MoveTo(mover.GetTransform(), {4, 0, 0}, Settings(1.0f, EaseType::Linear));
    // Two frames of 0.5 seconds at half speed are 0.5 seconds of game time, half of the way to 4.
    engine.RunFrames(2, 0.5f);
    EXPECT_NEAR(mover.GetTransform().Position().x, 2.0f, 1e-4f);
    EXPECT_EQ(completions, 0);
    engine.RunFrames(2, 0.5f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CancelStopsWhereItIsWithoutCompleting) {
    Tween& tween = Tween::MoveTo(mover.GetTransform(), {4, 0, 0}, Settings(1, EaseType::Linear));
    engine.RunFrames(2, 0.25f);
    tween.Cancel();
    // The reference is read before another frame runs; after that the component may be gone.
    EXPECT_FALSE(tween.IsRunning());
    engine.RunFrames(4, 0.25f);
    EXPECT_NEAR(mover.GetTransform().Position().x, 2.0f, 1e-4f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(mover.GetComponent<Tween>(), nullptr);
}

TEST_F(TweenTest, NoDurationEndsInTheFirstUpdate) {
    // A duration of zero allows no division by it, so the first update has to go straight to the
    // target.
    Tween::MoveTo(mover.GetTransform(), {4, 0, 0}, Settings(0, EaseType::InBack));
    engine.RunFrame(0.016f);
    EXPECT_EQ(mover.GetTransform().Position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ACompletionMayStartTheNextTween) {
    auto second = [this] {
        Tween::MoveTo(mover.GetTransform(), {0, 0, 0}, Settings(0.5f, EaseType::Linear));
    };
    // Passes its own callback instead of using Settings, so the count at the end comes from the
    // second tween alone.
    Tween::MoveTo(mover.GetTransform(), {4, 0, 0}, {0.5f, EaseType::Linear, second});
    engine.RunFrames(2, 0.25f);
    // The second tween has started here but has not moved the object yet.
    EXPECT_EQ(mover.GetTransform().Position().x, 4.0f);
    // Two frames cover its 0.5 seconds, and the third leaves room for its start.
    engine.RunFrames(3, 0.25f);
    EXPECT_NEAR(mover.GetTransform().Position().x, 0.0f, 1e-4f);
    EXPECT_EQ(completions, 1);
}

// A rectangle's pivot moves in screen pixels, also under a scaled parent.
TEST_F(TweenTest, MovesARectangleOnTheScreen) {
    using namespace Ui;
    Canvas& canvas = UiTree::AddCanvas(engine, "Canvas");
    RectTransform& parent = UiTree::AddRect(engine, "Parent", canvas, {0, 0}, {400, 300});
    parent.GetTransform().SetLocalScale({2, 2, 1});
    RectTransform& rect = UiTree::AddRect(engine, "Rect", parent, {10, 10}, {50, 50});
    const glm::vec2 start = ScreenPosition(rect);
    // The tween is given mover as its object, while rect is what moves.
    MoveRectTo(mover, rect, start + glm::vec2(100, -40), Settings(1, EaseType::Linear));
    engine.RunFrames(2, 0.25f);
    EXPECT_NEAR(ScreenPosition(rect).x, start.x + 50, 1e-3f);
    EXPECT_NEAR(ScreenPosition(rect).y, start.y - 20, 1e-3f);
    // The parent's scale of 2 turns 50 screen pixels into 25 units of anchored position.
    EXPECT_NEAR(rect.AnchoredPosition().x, 10 + 25, 1e-3f);
    engine.RunFrames(2, 0.25f);
    EXPECT_NEAR(ScreenPosition(rect).x, start.x + 100, 1e-3f);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace Platform

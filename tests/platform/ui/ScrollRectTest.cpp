/*
 * Checks how a scroll view moves its content under drags, flings, the wheel and direct
 * positioning. The pointer and wheel helpers feed the interface's pointer input and then run a
 * step of a sixtieth of a second, so all motion is counted in whole frames. The content's x falls
 * as the view moves right: 1200 units of content in a 400 wide view give a range from 0 down to
 * -800. The glide and spring tests compare with closed formulas and allow small tolerances,
 * because the simulation advances frame by frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"

namespace Platform::Ui {
namespace {

constexpr float Frame = 1.0f / 60.0f;
constexpr int Mouse = PointerInput::MouseId;

// A viewport of 400 x 200 at (100, 100) on an 800 x 600 screen, scrolling a content of
// 1200 x 200 that starts at its left edge.
class ScrollRectTest : public ::testing::Test {
protected:
    ScrollRectTest() {
        scroll.SetContent(&content);
        scroll.SetAxes(true, false);
    }

    // No input stage is installed on this engine, so the interface is updated by hand ahead of
    // each frame.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ui.Update();
            engine.RunFrame(Frame);
        }
    }
    void Pointer(const glm::vec2& at, bool pressed) {
        ui.Pointers().Set(Mouse, at, pressed);
        Step();
    }
    // Pressed at `from`, past the drag threshold, then `steps` frames of `perFrame` each.
    void Drag(const glm::vec2& from, float perFrame, int steps) {
        Pointer(from, true);
        // The first jump of 10 goes the way of the drag and is used up by the threshold. With a
        // start at x = 300 and -30 a frame for two frames, the pointer visits 300, 290, 260 and
        // 230, and the content moves by -60.
        glm::vec2 at = from + glm::vec2(perFrame < 0 ? -10 : 10, 0);
        Pointer(at, true);
        for (int i = 0; i < steps; ++i) {
            at.x += perFrame;
            Pointer(at, true);
        }
    }
    void Release() {
        // The pointer is let go where it last was, so the release adds no movement. A pointer must
        // have been set before, since the position is read from the last one in the list.
        ui.Pointers().Set(Mouse, ui.Pointers().Pointers().back().position, false);
        Step();
    }
    // The default point is the middle of the viewport.
    void Wheel(const glm::vec2& steps, const glm::vec2& at = {300, 200}) {
        ui.Pointers().Scroll(at, steps);
        Step();
    }
    float X() const { return content.AnchoredPosition().x; }

    // Declaration order is construction order: the content is built last, as a child of the
    // viewport, which is why the constructor's body connects it to the scroll view.
    Engine engine;
    UiSystem ui{engine};
    Canvas& canvas = UiTree::AddCanvas(engine, "Canvas");
    Image& viewport = UiTree::AddImage(engine, "Viewport", canvas, {100, 100}, {400, 200});
    ScrollRect& scroll = viewport.Object().AddComponent<ScrollRect>();
    RectTransform& content = UiTree::AddRect(engine, "Content", viewport, {0, 0}, {1200, 200});
};

TEST_F(ScrollRectTest, ADragMovesTheContentFromTheThresholdOnAndTheButtonUnderItDoesNotClick) {
    // On the screen the cell covers x from 250 to 350 and y from 150 to 250, so the press at (300,
    // 200) lands in its middle.
    Image& cell = UiTree::AddImage(engine, "Cell", content, {150, 50}, {100, 100});
    int clicks = 0;
    cell.Object().AddComponent<Button>().AddClickHandler([&] { ++clicks; });
    Drag({300, 200}, -30, 2);
    EXPECT_FLOAT_EQ(X(), -60) << "the 10 pixels of the threshold do not move it";
    EXPECT_TRUE(scroll.Dragging());
    Step(20);
    EXPECT_FLOAT_EQ(X(), -60) << "a pointer held still holds the content";
    Release();
    EXPECT_FALSE(scroll.Dragging());
    EXPECT_EQ(clicks, 0);

    // Speed and position are both reset, so that the second press starts from rest and over the
    // cell again.
    scroll.StopMovement();
    content.SetAnchoredPosition({0, 0});
    Pointer({300, 200}, true);
    Pointer({305, 200}, true);
    Release();
    EXPECT_EQ(clicks, 1) << "a move within the threshold still clicks";
    EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(ScrollRectTest, AfterTheDragTheContentGlidesAndSlowsByTheDecelerationRateEachSecond) {
    // The wider content has a range of 3600, so the glide, which ends near -770, never meets an
    // end that would clamp it.
    content.SetSizeDelta({4000, 200});
    scroll.SetMovementType(ScrollRect::MovementType::Clamped);
    // Four frames of 40 units make 160, and 40 units in a sixtieth of a second is the speed of
    // 2400 used below.
    Drag({450, 200}, -40, 4);
    EXPECT_FLOAT_EQ(X(), -160);
    // The speed follows the drag's 2400 a second, a sixth of the way each frame.
    const float released = -2400.0f * (1.0f - std::pow(5.0f / 6.0f, 4.0f));
    // Five sixths to the fourth power is about 0.482, so the speed has reached about 52 percent of
    // the drag's, roughly -1243.
    EXPECT_NEAR(scroll.Velocity().x, released, 0.5f);
    Release();

    // speed(t) = v0 * 0.135^t; x(t) = x0 + v0 * (0.135^t - 1) / ln 0.135.
    struct Row {
        float seconds;
    };
    const Row table[] = {{0.25f}, {0.5f}, {1.0f}, {2.0f}, {3.0f}};
    const float rate = scroll.DecelerationRate();
    float elapsed = Frame;  // the release frame glided already
    const float x0 = -160.0f;
    const float v0 = released;
    for (const Row& row : table) {
        // Half a frame of slack keeps rounding in the summed time from adding or losing a step:
        // the row at 0.25 s ends after 15 frames.
        while (elapsed < row.seconds - Frame / 2) {
            Step();
            elapsed += Frame;
        }
        SCOPED_TRACE(testing::Message() << "at " << row.seconds << " s");
        // The formulas take the time actually simulated, not the row's nominal one.
        const float speed = v0 * std::pow(rate, elapsed);
        const float x = x0 + v0 * (std::pow(rate, elapsed) - 1.0f) / std::log(rate);
        EXPECT_NEAR(scroll.Velocity().x, speed, std::abs(speed) * 0.03f + 0.5f);
        EXPECT_NEAR(X(), x, std::abs(x - x0) * 0.02f + 0.5f);
    }
    // At 3 s the speed is still about 3 units a second. It drops below one near 3.6 s, well within
    // these two seconds.
    Step(60 * 2);
    EXPECT_EQ(scroll.Velocity().x, 0) << "it stops below one unit a second";
    const float stopped = X();
    Step(10);
    EXPECT_EQ(X(), stopped);
    // Frame by frame it glides v0 dt (q + q^2 + ...), q = 0.135^dt.
    const float q = std::pow(rate, Frame);
    // The sum comes to about 610, where the continuous curve would give 620, because each frame
    // slows the content before moving it. The cut-off at low speed costs about half a unit more,
    // which the tolerance covers.
    EXPECT_NEAR(stopped, x0 + v0 * Frame * q / (1.0f - q), 1.0f);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEndsWhenDraggedFlungOrWheeled) {
    scroll.SetMovementType(ScrollRect::MovementType::Clamped);
    // Eight frames of 150 ask for 1200 units where the range has 800. The pointer leaves the
    // viewport on the way, and the drag goes on.
    Drag({450, 200}, -150, 8);
    EXPECT_FLOAT_EQ(X(), -800) << "dragged past the right end";
    Release();
    // The limit is checked in each frame, so a brief overshoot that corrects itself would fail
    // too.
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        ASSERT_GE(X(), -800);
    }
    EXPECT_FLOAT_EQ(X(), -800);
    EXPECT_EQ(scroll.Velocity().x, 0);
    EXPECT_FLOAT_EQ(scroll.NormalizedPosition().x, 1);

    Wheel({0, -1});
    EXPECT_FLOAT_EQ(X(), -800) << "the wheel down at the right end";
    Wheel({0, 1});
    EXPECT_FLOAT_EQ(X(), -760) << "one step of 40 back";
    // Thirty steps would be 1200 units, far more than the 760 that are left.
    Wheel({0, 30});
    EXPECT_FLOAT_EQ(X(), 0) << "thirty steps stop at the left end";
    // The point (50, 50) lies outside the viewport, which begins at (100, 100).
    Wheel({0, -1}, {50, 50});
    EXPECT_FLOAT_EQ(X(), 0) << "the wheel beside the view";
}

TEST_F(ScrollRectTest, ElasticContentStretchesPastItsEndAndSpringsBack) {
    // The content rests at its left end, so a drag to the right pulls it past that end from the
    // first unit on.
    Drag({200, 200}, 100, 1);
    // A pull of 100 over a view of 400 shows (1 - 1 / (100 * 0.55 / 400 + 1)) * 400.
    const float stretched = (1.0f - 1.0f / (100.0f * 0.55f / 400.0f + 1.0f)) * 400.0f;
    // The formula gives about 48.4, less than half of the pull.
    EXPECT_NEAR(X(), stretched, 0.01f);
    Step(90);
    EXPECT_NEAR(X(), stretched, 0.01f) << "held, it does not spring back";
    Release();
    // A critically damped spring of 0.1 s: x(t) = x0 (1 + 20 t) e^(-20 t).
    struct Row {
        float seconds;
        float x;
    };
    // The factors are the spring's formula worked out: 20 t is 1, 2 and 4 for the three rows,
    // which leaves about 74, 41 and 9 percent of the stretch.
    const Row table[] = {{0.05f, stretched * 2 * std::exp(-1.0f)},
                         {0.1f, stretched * 3 * std::exp(-2.0f)},
                         {0.2f, stretched * 5 * std::exp(-4.0f)}};
    // The release has already run one frame of the spring.
    float elapsed = Frame;
    float previous = X();
    for (const Row& row : table) {
        while (elapsed < row.seconds - Frame / 2) {
            Step();
            elapsed += Frame;
            ASSERT_LE(X(), previous) << "it only moves back";
            ASSERT_GE(X(), 0) << "and never past the end";
            previous = X();
        }
        SCOPED_TRACE(testing::Message() << "at " << row.seconds << " s");
        EXPECT_NEAR(X(), row.x, row.x * 0.1f + 0.2f);
    }
    Step(30);
    EXPECT_NEAR(X(), 0, 0.01f);
    EXPECT_EQ(scroll.Velocity().x, 0);

    Wheel({0, 1});
    EXPECT_GT(X(), 35) << "the wheel up at the left end stretches it by nearly a step";
    Step(60);
    EXPECT_NEAR(X(), 0, 0.01f);
}

TEST_F(ScrollRectTest, TheWheelFollowsTheAxesTheViewScrolls) {
    // The content is exactly as high as the view, so with limits in force it would have no
    // vertical range to move in.
    scroll.SetMovementType(ScrollRect::MovementType::Unrestricted);
    struct Case {
        const char* name;
        bool horizontal, vertical;
        glm::vec2 steps;
        glm::vec2 moved;
    };
    // The content moves against the direction being looked at: showing what lies right takes x
    // down, showing what lies below takes y up. A view with one axis accepts either direction of
    // the wheel for it, and a view with two keeps them apart.
    const Case cases[] = {
        {"down shows what lies right", true, false, {0, -1}, {-40, 0}},
        {"right shows what lies right", true, false, {1, 0}, {-40, 0}},
        {"down shows what lies below", false, true, {0, -1}, {0, 40}},
        {"right on a column shows what lies below", false, true, {1, 0}, {0, 40}},
        {"both axes", true, true, {1, -2}, {-40, 80}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        content.SetAnchoredPosition({0, 0});
        scroll.SetAxes(test.horizontal, test.vertical);
        Wheel(test.steps);
        EXPECT_EQ(content.AnchoredPosition(), test.moved);
    }
}

TEST_F(ScrollRectTest, TheNormalisedPositionRunsFromTheLeftEndToTheRightEnd) {
    EXPECT_FLOAT_EQ(scroll.NormalizedPosition().x, 0);
    content.SetAnchoredPosition({-200, 0});
    // The range is 1200 - 400 = 800, and 200 of it is a quarter.
    EXPECT_FLOAT_EQ(scroll.NormalizedPosition().x, 0.25f);
    scroll.SetNormalizedPosition({0.5f, 0});
    EXPECT_FLOAT_EQ(X(), -400);
    scroll.SetNormalizedPosition({1, 0});
    EXPECT_FLOAT_EQ(X(), -800);

    // Now there is nothing to scroll, as 300 is less than the view's 400. The position must read 0
    // and not come from a division by a negative range.
    content.SetSizeDelta({300, 200});
    content.SetAnchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(scroll.NormalizedPosition().x, 0) << "content narrower than the view";
    Drag({300, 200}, -50, 2);
    Release();
    Step(60);
    EXPECT_NEAR(X(), 0, 0.01f) << "springs back to its start";
}

}  // namespace
}  // namespace Platform::Ui

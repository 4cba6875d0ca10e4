/*
 * Steps a tap button through simulated frames and checks the scale of its visual, the number of
 * actions run and whether the canvas takes pointers. The fixture puts the button on a canvas and
 * animates a separate child object, so the tests read the animation from that child. A test clicks
 * the button directly and then runs the frames by hand, because the animation moves on with the
 * engine's frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRaycaster.h"
#include "platform/ui/Image.h"
#include "scenes/ButtonWithAnimatedTap.h"

namespace ZivGames {
namespace {

// A power of two, so adding frames up is exact and the times compared with the durations carry no
// rounding of their own.
constexpr float Frame = 1.0f / 32;

// Counts the actions that run after the animation.
class CountingTapButton : public ButtonWithAnimatedTap {
public:
    int actions = 0;

protected:
    // Counts before awaiting the base task, so a test sees the action while the tap is still being
    // finished and the canvas is still blocked.
    Platform::Task ExecuteAfterButtonAnimation() override {
        ++actions;
        co_await ButtonWithAnimatedTap::ExecuteAfterButtonAnimation();
    }
};

// Cubic ease with no slope at either end. From 1 to 0.9 over 0.15 s, t = 0.0625 gives u = 0.417, a
// weight of 0.376 and a scale of 0.962.
float Ease(float from, float to, float duration, float t) {
    const float u = t / duration;
    return from + (to - from) * (3 * u * u - 2 * u * u * u);
}

// A canvas with a button that answers taps with the animation.
class ButtonWithAnimatedTapTest : public testing::Test {
protected:
    ButtonWithAnimatedTapTest() {
        Platform::SceneObject& canvasObject = engine.CreateObject("Canvas");
        canvas = &canvasObject.AddComponent<Platform::Ui::Canvas>();
        raycaster = &canvasObject.AddComponent<Platform::Ui::CanvasRaycaster>();
        button = &AddButton("Play", canvasObject);
        animated = &engine.CreateObject("Visual", &button->GetTransform()).GetTransform();
        tap = &button->Object().AddComponent<CountingTapButton>();
        tap->SetUp(*button, *animated, raycaster);
        engine.RunFrame(Frame);  // the tap button adds its handler when it starts
    }

    Platform::Ui::Button& AddButton(const std::string& name, Platform::SceneObject& parent) {
        Platform::SceneObject& object = engine.CreateObject(name, &parent.GetTransform());
        object.AddComponent<Platform::Ui::Image>();
        return object.AddComponent<Platform::Ui::Button>();
    }

    // Scale after each frame from the tap until the button is free again.
    std::vector<float> TapAndRecordScales() {
        std::vector<float> scales;
        button->Click();
        scales.push_back(animated->LocalScale().x);
        // The cap turns a button that is never freed into a size mismatch instead of an endless
        // loop.
        while (tap->Clicked() && scales.size() < 100) {
            engine.RunFrame(Frame);
            scales.push_back(animated->LocalScale().x);
        }
        return scales;
    }

    Platform::LogCapture log;
    Platform::Engine engine;
    Platform::Ui::Canvas* canvas = nullptr;
    Platform::Ui::CanvasRaycaster* raycaster = nullptr;
    Platform::Ui::Button* button = nullptr;
    Platform::Transform* animated = nullptr;
    CountingTapButton* tap = nullptr;
};

TEST_F(ButtonWithAnimatedTapTest, ATapSquashesBouncesAndSettlesThenActs) {
    const std::vector<float> scales = TapAndRecordScales();
    std::vector<float> expected;
    const struct {
        float from, to, duration;
    } steps[] = {{1, 0.9f, 0.15f}, {0.9f, 1.1f, 0.2f}, {1.1f, 1, 0.1f}};
    for (const auto& step : steps) {
        // Samples stop at the last whole frame inside the duration, so a step does not quite reach
        // its end value: 0.15 s gives t = 0 to 0.125 and five samples, 0.2 s gives seven, 0.1 s
        // gives four. The very last is at u = 0.9375, a scale of about 1.0011.
        for (float t = 0; t <= step.duration; t += Frame) {
            expected.push_back(Ease(step.from, step.to, step.duration, t));
        }
    }
    // The last step's scale stays through the frame, the action and the frame after it.
    expected.insert(expected.end(), 4, expected.back());
    ASSERT_EQ(scales.size(), expected.size());
    for (std::size_t i = 0; i < scales.size(); ++i) {
        EXPECT_NEAR(scales[i], expected[i], 1e-5f) << "frame " << i;
    }
    EXPECT_EQ(tap->actions, 1);
    EXPECT_EQ(expected.size(), 5u + 7u + 4u + 4u);
}

TEST_F(ButtonWithAnimatedTapTest, ADoubleTapActsOnceAndTheCanvasTakesNoTapsMeanwhile) {
    int atOnce = 0;
    tap->AddTapActionToButton([&] { ++atOnce; });
    button->Click();
    EXPECT_EQ(atOnce, 1) << "an added action runs at the tap";
    EXPECT_FALSE(canvas->TakesPointers());
    engine.RunFrame(Frame);
    button->Click();
    while (tap->actions == 0) {
        EXPECT_FALSE(canvas->TakesPointers()) << "no button of the canvas takes a tap";
        engine.RunFrame(Frame);
    }
    // 30 frames are 0.94 s, twice the 0.45 s animation, so a second tap that had been queued would
    // have acted by now.
    engine.RunFrames(30, Frame);
    EXPECT_EQ(tap->actions, 1);
    EXPECT_TRUE(canvas->TakesPointers());
    button->Click();
    engine.RunFrames(30, Frame);
    EXPECT_EQ(tap->actions, 2) << "free again after the first tap's task";
}

TEST_F(ButtonWithAnimatedTapTest, TheActionComesAfterTheWholeAnimation) {
    button->Click();
    float elapsed = 0;
    while (tap->actions == 0 && elapsed < 2) {
        engine.RunFrame(Frame);
        elapsed += Frame;
    }
    EXPECT_GE(elapsed, 0.15f + 0.2f + 0.1f);
    EXPECT_FALSE(canvas->TakesPointers()) << "taps come back only after the action";
}

TEST_F(ButtonWithAnimatedTapTest, AButtonHiddenMidTapTakesTapsAgainWhenShown) {
    button->Click();
    // At 0.094 s the first step is still squashing the visual, so hiding has both a scale and a
    // blocked canvas to put back.
    engine.RunFrames(3, Frame);
    button->Object().SetActive(false);
    engine.RunFrame(Frame);
    EXPECT_TRUE(canvas->TakesPointers());
    EXPECT_EQ(animated->LocalScale(), glm::vec3(1));
    button->Object().SetActive(true);
    button->Click();
    engine.RunFrames(30, Frame);
    // The tap cut off by hiding never acts; the one count is from the tap after showing.
    EXPECT_EQ(tap->actions, 1);
}

}  // namespace
}  // namespace ZivGames

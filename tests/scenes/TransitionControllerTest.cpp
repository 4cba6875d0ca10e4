/*
 * Records the picture's alpha, the transition's state and the canvas's visibility after each frame
 * of a scene change and compares them with the expected run of fade-in, load, fade-out and idle.
 * The changes are started through the loader, which drives the transition. Other tests cover which
 * picture is shown, the one-time flag that skips the fade-out, and calls made in a state that does
 * not allow them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "scenes/SceneFlowFixture.h"

namespace ZivGames::SceneManagement {
namespace {

using namespace Testing;
using State = TransitionController::State;

// Cubic ease over the controller's fade time. At t = 0.125 of 0.15 s, u = 0.833 and a fade-in
// reaches 0.926.
float Ease(float from, float to, float t) {
    const float u = t / TransitionController::FadeTime;
    return from + (to - from) * (3 * u * u - 2 * u * u * u);
}

// The picture's alpha and the machine's state after each frame of a change.
struct Sample {
    float time;
    float alpha;
    State state;
    bool covering;  // the canvas's object is active
};

class TransitionControllerTest : public SceneFlowFixture {
protected:
    std::vector<Sample> RecordChange(const std::string& scene) {
        std::vector<Sample> samples;
        float time = 0;
        const auto sample = [&] {
            samples.push_back({time, image->Color().a, transition->CurrentState(),
                               canvas->Object().ActiveSelf()});
        };
        // The request itself enters FadeIn and shows the canvas, so the first sample is taken
        // before a frame runs.
        loader->LoadSubScene(scene, true, false);
        sample();
        // Recording ends with the loader's flag, not with the Idle state, so the closing idle
        // frames are in the samples too; the cap ends a change that hangs.
        while (loader->IsInSceneTransition() && samples.size() < 100) {
            engine.RunFrame(Frame);
            time += Frame;
            sample();
        }
        return samples;
    }

    static std::string Table(const std::vector<Sample>& samples) {
        std::string table = "time    alpha  state covering\n";
        for (const Sample& s : samples) {
            char line[64];
            std::snprintf(line, sizeof line, "%.4f  %.4f %d     %d\n", s.time, s.alpha,
                          static_cast<int>(s.state), s.covering);
            table += line;
        }
        return table;
    }

    // 2 by 2 pixels of four bytes each, all 255. The tests compare the sprite pointer, so the
    // content does not matter.
    std::shared_ptr<Platform::Ui::Sprite> Picture(const std::string& name) {
        return std::make_shared<Platform::Ui::Sprite>(
            name,
            std::make_shared<Platform::Texture>(name, 2, 2, std::vector<std::uint8_t>(16, 255)));
    }
};

TEST_F(TransitionControllerTest, TheFadesEaseInAndOutOverTheirFixedTimes) {
    OpenCatalogue();
    const std::vector<Sample> samples = RecordChange(WorldScene);

    // 0.15 s at 1/32 s a frame: the fade-in's steps at 0, 1, 2, 3 and 4 frames, then the load
    // and the fade-out's first step in the fifth frame.
    std::vector<Sample> expected;
    for (int frame = 0; frame < 5; ++frame) {
        expected.push_back({frame * Frame, Ease(0, 1, frame * Frame), State::FadeIn, true});
    }
    // The fade-out starts its own clock at 0, so alpha is 1 in the load's frame although the last
    // fade-in sample was 0.926: the picture is fully opaque when the scenes switch.
    for (int frame = 0; frame < 5; ++frame) {
        expected.push_back({(5 + frame) * Frame, Ease(1, 0, frame * Frame), State::FadeOut, true});
    }
    expected.push_back({10 * Frame, 0, State::Idle, false});  // hidden in the fade's last step
    expected.push_back({11 * Frame, 0, State::Idle, false});  // the idle state's frame
    expected.push_back({12 * Frame, 0, State::Idle, false});  // OnSceneLoaded's frame
    // Stops on a length mismatch, as the loop below indexes both lists; the full run is 5 + 5 + 3
    // = 13 samples.
    ASSERT_EQ(samples.size(), expected.size()) << Table(samples);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        EXPECT_NEAR(samples[i].alpha, expected[i].alpha, 1e-5f);
        EXPECT_EQ(samples[i].state, expected[i].state);
        EXPECT_EQ(samples[i].covering, expected[i].covering);
    }
    EXPECT_EQ(ActiveScene(), WorldScene);
    EXPECT_GT(samples[4].alpha, 0.9f) << "nearly opaque before the load";
    EXPECT_EQ(image->Color(), glm::vec4(1, 1, 1, 0));
}

TEST_F(TransitionControllerTest, ASceneWithAPictureShowsItAndOneWithoutKeepsTheLastShown) {
    const auto world = Picture("WorldLoading");
    transition->SetUp(*image, *canvas, TransitionBackground({{WorldScene, world}}));
    OpenCatalogue();
    // The catalogue has no entry and nothing was shown before, so there is no sprite to keep.
    EXPECT_EQ(image->GetSprite(), nullptr);
    loader->LoadSubScene(WorldScene, true, false);
    EXPECT_EQ(image->GetSprite(), world);
    ASSERT_TRUE(Settle());
    loader->LoadSubScene(Catalogue, true, false);
    EXPECT_EQ(image->GetSprite(), world);
    ASSERT_TRUE(Settle());
}

TEST_F(TransitionControllerTest, SkippingTheFadeOutLeavesThePictureUpUntilTheNextChange) {
    OpenCatalogue();
    // Static, so it outlives a test; the fixture's destructor resets it in case a change does not
    // get to clear it.
    TransitionController::SkipFadeout = true;
    const std::vector<Sample> skipped = RecordChange(WorldScene);
    EXPECT_EQ(ActiveScene(), WorldScene);
    EXPECT_FALSE(TransitionController::SkipFadeout) << "cleared on the return to Idle";
    EXPECT_EQ(transition->CurrentState(), State::Idle);
    EXPECT_TRUE(canvas->Object().ActiveSelf());
    EXPECT_EQ(image->Color().a, 1.0f);
    EXPECT_LT(skipped.size(), 10u) << "no fade-out frames\n" << Table(skipped);

    const std::vector<Sample> next = RecordChange(Catalogue);
    // Alpha eases from 1 to 1 here instead of from 0, so the picture that is still up does not
    // flash away.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(next[frame].alpha, 1.0f) << "the fade-in starts from the covering picture";
    }
    EXPECT_FALSE(canvas->Object().ActiveSelf()) << "the next change hides the picture";
    EXPECT_EQ(image->Color().a, 0.0f);
}

TEST_F(TransitionControllerTest, AFadeInWhileNotIdleAndAFadeOutWhileNotFadingInAreRefused) {
    OpenCatalogue();
    bool fadeOutRan = false;
    loader->StartTask(transition->FadeOut([&]() -> Platform::Task {
        fadeOutRan = true;
        co_return;
    }));
    EXPECT_FALSE(fadeOutRan);
    EXPECT_EQ(transition->CurrentState(), State::Idle);

    // Puts the machine in FadeIn, a state in which a second FadeIn is refused.
    loader->LoadSubScene(WorldScene, true, false);
    bool fadeInRan = false;
    loader->StartTask(transition->FadeIn(
        [&]() -> Platform::Task {
            fadeInRan = true;
            co_return;
        },
        StartScene));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(fadeInRan);
    EXPECT_EQ(ActiveScene(), WorldScene) << "the running change went on";
    // At rest in Idle, FadeIn is the one open way of these three.
    EXPECT_FALSE(transition->CanChangeToNextState(State::TransitionOn));
    EXPECT_FALSE(transition->CanChangeToNextState(State::FadeOut));
    EXPECT_TRUE(transition->CanChangeToNextState(State::FadeIn));
}

}  // namespace
}  // namespace ZivGames::SceneManagement

/*
 * Drives a player body through whole engine frames with simulated input and checks how it walks,
 * flies, jumps, follows a slope and sounds. The fixture registers components and clips, lays a
 * floor, instantiates the player from a JSON template and lets it settle; the tests then press
 * buttons or set axes, run frames and read the body's height, the controller's move direction or
 * the clip on its audio source. Sixteen frames make one second, so a distance covered in them
 * reads as a speed. State carries over between the cases of one test, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsComponents.h"
#include "player/FirstPersonController.h"
#include "player/PlayerComponents.h"

namespace VoxelEngine {
namespace {

using nlohmann::json;

// A sixteenth of a second for frames; physics steps of 1/64.
constexpr float Frame = 0.0625f;
// Both values are powers of two and so exact in a float: one frame holds four steps, with no
// remainder that could drift.
constexpr float Step = 1.0f / 64.0f;

const char* const ClipNames[] = {"Step1", "Step2", "Splash1", "Splash2", "Land", "LandWater"};

// A body with a 2-unit capsule standing on a wide floor whose top is y = 0, walking at 4 units
// a second, jumping at 6 for up to 0.25 seconds.
json Player() {
    return {{"name", "Player"},
            {"position", {0, 1.1, 0}},
            {"components",
             {{{"type", "Platform.CharacterController"},
               {"fields", {{"radius", 0.4}, {"height", 2.0}}}},
              {{"type", "Platform.AudioSource"}},
              {{"type", "VoxelEngine.FirstPersonController"},
               {"fields",
                {{"m_WalkSpeed", 4.0},
                 {"m_JumpSpeed", 6.0},
                 {"m_MaxJumpTime", 0.25},
                 {"m_StickToGroundForce", 10.0},
                 {"m_GravityMultiplier", 2.0},
                 {"m_UseHeadBob", false},
                 {"m_StepInterval", 2.0},
                 {"m_FootstepSounds", {"Step1", "Step2"}},
                 {"m_WaterFootstepSounds", {"Splash1", "Splash2"}},
                 {"m_LandSound", "Land"},
                 {"m_LandWaterSound", "LandWater"},
                 {"m_Camera", "Camera"}}}}}},
            {"children", {{{"name", "Camera"}, {"id", "Camera"}, {"position", {0, 0.8, 0}}}}}};
}

class FirstPersonControllerTest : public ::testing::Test {
protected:
    FirstPersonControllerTest() {
        engine.SetFixedDeltaTime(Step);
        // The template names component types and clips by string, so both are in place before
        // Instantiate resolves them.
        Platform::RegisterPhysicsComponents(engine.Registry());
        Platform::RegisterAudioComponents(engine.Registry());
        for (const char* name : ClipNames) {
            engine.Assets().Add(std::make_shared<Platform::AudioClipData>(
                name, Platform::AudioClipData::Format::Wav, std::vector<std::uint8_t>{}));
        }
        RegisterPlayerComponents(engine.Registry());
        Platform::SceneObject& floor = engine.CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<Platform::BoxCollider>().SetSize({200, 1, 200});
        player = &engine.Instantiate(Platform::Template("Player", Player()));
        controller = player->GetComponent<FirstPersonController>();
        for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) {
            engine.Input().RegisterAxis(axis);
        }
        engine.RunFrames(16, Frame);  // settle on the floor
    }

    float Height() const { return player->GetTransform().Position().y; }
    // Presses and releases a button between frames, as the on-screen controls do.
    void Tap(const char* button) {
        engine.Input().PressButton(button);
        engine.RunFrame(Frame);
        engine.Input().ReleaseButton(button);
        engine.RunFrame(Frame);
    }

    // The highest point of a jump whose button is held for the given frames.
    float JumpHeight(int heldFrames) {
        // The button is down for exactly heldFrames frames, as the release comes before the frame
        // of that index runs. The loop goes on to 40 frames (2.5 seconds) whatever the hold, so
        // the fall is part of the call and the player is back on the floor for the next check. A
        // hold of 40 or more would leave the button pressed.
        const float ground = Height();
        engine.Input().PressButton("Jump");
        float top = ground;
        for (int frame = 0; frame < 40; ++frame) {
            if (frame == heldFrames) {
                engine.Input().ReleaseButton("Jump");
            }
            engine.RunFrame(Frame);
            top = std::max(top, Height());
        }
        return top - ground;
    }
    const std::string& Playing() const {
        // A static string, because the method returns a reference that has to outlive the call
        // when the source has no clip yet.
        static const std::string none;
        const auto& clip = player->GetComponent<Platform::AudioSource>()->Clip();
        return clip != nullptr ? clip->Name() : none;
    }

    Platform::Engine engine;
    Platform::SceneObject* player = nullptr;
    FirstPersonController* controller = nullptr;
};

TEST_F(FirstPersonControllerTest, StandsOnTheFloor) {
    EXPECT_NEAR(Height() - 1.0f, 0.0f, 0.1f);
    EXPECT_TRUE(player->GetComponent<Platform::CharacterController>()->IsGrounded());
}

TEST_F(FirstPersonControllerTest, TheStickDeflectionSetsTheSpeedAndFlyingDoublesIt) {
    struct Case {
        float stick;
        bool flying;
        float speed;
    };
    for (const Case c :
         {Case{1.0f, false, 4.0f}, Case{0.5f, false, 2.0f}, Case{0.5f, true, 4.0f}}) {
        SCOPED_TRACE(testing::Message() << c.stick << (c.flying ? " flying" : ""));
        // The flying case comes last: the player is not rebuilt between cases, and flight would
        // stay on for a walking case after it.
        if (c.flying) {
            Tap("FlyEnable");
        }
        engine.Input().SetAxis("Vertical", c.stick);
        engine.RunFrame(Frame);
        const float z = player->GetTransform().Position().z;
        engine.RunFrames(16, Frame);
        EXPECT_NEAR(player->GetTransform().Position().z - z, c.speed, 0.05f);
        engine.Input().SetAxis("Vertical", 0);
    }
}

TEST_F(FirstPersonControllerTest, FlyingLiftsAtFiveAndSlowsToAHoverWithinASecond) {
    Tap("FlyEnable");
    ASSERT_TRUE(controller->IsFlying());
    // The switch comes in the frame update; the next physics step lifts.
    engine.RunFrame(Frame);
    EXPECT_GT(controller->MoveDirection().y, 4.5f);
    const float lifted = Height();
    engine.RunFrames(16, Frame);
    // Exactly zero, not merely close: the fading has to end, or the hover checked below would
    // drift.
    EXPECT_EQ(controller->MoveDirection().y, 0.0f);
    EXPECT_GT(Height(), lifted + 1.5f);
    const float hover = Height();
    engine.RunFrames(8, Frame);
    EXPECT_FLOAT_EQ(Height(), hover);

    // Sinking stops the moment the button is let go: gravity is off while flying.
    engine.Input().PressButton("FlyDown");
    engine.RunFrames(4, Frame);
    EXPECT_EQ(controller->MoveDirection().y, -5.0f);
    engine.Input().ReleaseButton("FlyDown");
    engine.RunFrames(2, Frame);
    const float stopped = Height();
    engine.RunFrames(8, Frame);
    EXPECT_FLOAT_EQ(Height(), stopped);
}

TEST_F(FirstPersonControllerTest, RisingDuringTheLiftOffStopsItsFading) {
    Tap("FlyEnable");
    // Sixteen frames without this button end at a speed of 0, as the hover test shows; held from
    // the start, it keeps the full 5.
    engine.Input().PressButton("FlyUp");
    engine.RunFrames(16, Frame);
    EXPECT_EQ(controller->MoveDirection().y, 5.0f);
}

TEST_F(FirstPersonControllerTest, SwitchingBackToWalkingRestoresGravityAndLands) {
    Tap("FlyEnable");
    engine.RunFrames(16, Frame);
    // Without real height here the landing check at the end would pass for a player that had not
    // left the floor.
    ASSERT_GT(Height(), 2.0f);
    Tap("JumpEnable");
    EXPECT_FALSE(controller->IsFlying());
    engine.RunFrames(32, Frame);
    EXPECT_NEAR(Height(), 1.0f, 0.1f);
}

TEST_F(FirstPersonControllerTest, HoldingJumpRisesLongerUpToTheMaximumTime) {
    // One frame is 0.0625 seconds of holding, four are the 0.25 of m_MaxJumpTime and eight are
    // twice that.
    const float tap = JumpHeight(1);
    engine.RunFrames(16, Frame);
    const float held = JumpHeight(4);
    engine.RunFrames(16, Frame);
    const float longer = JumpHeight(8);
    EXPECT_GT(tap, 0.5f);
    EXPECT_GT(held, tap + 0.5f);
    // Past the 0.25 seconds (four frames), holding gives nothing more.
    EXPECT_NEAR(longer, held, 0.05f);
}

// On a floor tilted by 20 degrees the walk follows the slope, so less of it goes sideways;
// the ground below is found from the capsule's centre, wherever the body's origin lies.
TEST_F(FirstPersonControllerTest, OnASlopeTheWalkFollowsItWhereverTheOriginLies) {
    engine.Find("Floor")->GetTransform().SetRotation(Platform::EulerRotation({-20, 0, 0}));
    auto* body = player->GetComponent<Platform::CharacterController>();
    for (const float centre : {0.0f, -0.4f}) {
        SCOPED_TRACE(centre);
        body->SetCenter({0, centre, 0});
        // Subtracting the centre starts the capsule's middle at y = 1.5 in both cases: the body is
        // at 1.5 with centre 0 and at 1.9 with centre -0.4. The tilt raises the floor's top at its
        // middle by about 0.03, so the capsule starts clear of it and drops. The expected speed is
        // 4 * cos(20°), about 3.76.
        player->GetTransform().SetPosition({0, 1.5f - centre, 0});
        engine.RunFrames(16, Frame);
        engine.Input().SetAxis("Vertical", 1);
        engine.RunFrames(2, Frame);
        EXPECT_NEAR(controller->MoveDirection().z, 4.0f * std::cos(glm::radians(20.0f)), 0.01f);
        engine.Input().SetAxis("Vertical", 0);
    }
}

TEST_F(FirstPersonControllerTest, OverWaterTheStepsAndTheLandingSplash) {
    struct Case {
        bool overWater;
        std::string step;
        std::string landing;
    };
    for (const Case& c : {Case{false, "Step", "Land"}, Case{true, "Splash", "LandWater"}}) {
        SCOPED_TRACE(c.landing);
        controller->IsOverWater = c.overWater;
        engine.Input().SetAxis("Vertical", 1);
        engine.RunFrames(16, Frame);
        // Either of the two clips of a set may be the last one played, so the name is matched by
        // its start: rfind from position 0 gives 0 just for a prefix.
        EXPECT_EQ(Playing().rfind(c.step, 0), 0u) << Playing();
        // The stick goes back to rest before the jump, so that no footstep after the touchdown
        // replaces the landing clip.
        engine.Input().SetAxis("Vertical", 0);
        JumpHeight(1);
        EXPECT_EQ(Playing(), c.landing);
    }
}

}  // namespace
}  // namespace VoxelEngine

/*
 * Tests how clips are played, faded and loaded, using curves simple enough to work out poses by
 * hand. The fixture builds a small hierarchy and a player with named clips; tests start a clip,
 * run frames of chosen lengths and compare transforms with the expected values. Time moves only
 * through the engine's frames, except where a test sets it directly and samples. The last two
 * tests cover the data side: clips named in a template and clips parsed from JSON.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace Platform {
namespace {

using Property = AnimationClip::Property;

// A straight line from (t0, v0) to (t1, v1), held beyond both ends.
Curve Line(float t0, float v0, float t1, float v1) {
    // Both tangents of both keys equal the slope, which reduces the cubic between them to a
    // straight line. Line(0, 0, 1, 2) has slope 2 and gives 0.5 at time 0.25. The two times must
    // differ, as their difference is the divisor.
    const float slope = (v1 - v0) / (t1 - t0);
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Constant(float value) {
    return Curve({{0, value, 0, 0}});
}

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop,
                                    std::vector<AnimationClip::Binding> bindings) {
    return std::make_shared<AnimationClip>(name, length, loop, std::move(bindings));
}

// A root with the player, a child "Arm" and a grandchild "Arm/Hand".
class ClipPlayerTest : public ::testing::Test {
protected:
    ClipPlayerTest() {
        arm.SetParent(&root.GetTransform(), false);
        hand.SetParent(&arm, false);
        arm.SetLocalPosition({0, 4, 0});
        // The clips "reach" and "spin" share one curve and differ only in looping, so differing
        // results come from that flag. "left" and "right" hold x at 0 and 10, which makes a
        // blended x ten times the fade weight. "lift" drives y alone, for fades between clips with
        // different channels.
        player.AddClip("reach",
                       Clip("Reach", 1, false, {{"Arm", Property::PositionX, Line(0, 0, 1, 2)}}));
        player.AddClip("spin",
                       Clip("Spin", 1, true, {{"Arm", Property::PositionX, Line(0, 0, 1, 2)}}));
        player.AddClip("left", Clip("Left", 1, false, {{"Arm", Property::PositionX, Constant(0)}}));
        player.AddClip("right",
                       Clip("Right", 1, false, {{"Arm", Property::PositionX, Constant(10)}}));
        player.AddClip("lift",
                       Clip("Lift", 1, false, {{"Arm", Property::PositionY, Constant(10)}}));
    }

    float ArmX() const { return arm.LocalPosition().x; }

    // Members are initialised in this order: the engine first, then the objects it creates, with
    // the player added to the root. The references stay usable as long as the engine keeps the
    // objects.
    Engine engine;
    SceneObject& root = engine.CreateObject("Root");
    ClipPlayer& player = root.AddComponent<ClipPlayer>();
    Transform& arm = engine.CreateObject("Arm").GetTransform();
    Transform& hand = engine.CreateObject("Hand").GetTransform();
};

TEST_F(ClipPlayerTest, AnimatesPositionRotationAndScaleOfObjectsNamedByPath) {
    // Paths are relative to the player's object, so the empty path is the root itself. After 0.25
    // of one second the lines give x = 0.5, an angle of 22.5 and a scale of 1 + 0.25 * 2 = 1.5.
    player.AddClip("all", Clip("All", 1, false,
                               {{"Arm", Property::PositionX, Line(0, 0, 1, 2)},
                                {"Arm/Hand", Property::RotationY, Line(0, 0, 1, 90)},
                                {"", Property::ScaleY, Line(0, 1, 1, 3)}}));
    ASSERT_TRUE(player.Play("all"));
    engine.RunFrame(0.25f);

    EXPECT_NEAR(ArmX(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(arm.LocalPosition().y, 4) << "a channel no curve animates keeps its value";
    EXPECT_NEAR(EulerAngles(hand.LocalRotation()).y, 22.5f, 1e-3f);
    EXPECT_NEAR(root.GetTransform().LocalScale().y, 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(root.GetTransform().LocalScale().x, 1);
    EXPECT_NEAR(player.NormalizedTime(), 0.25f, 1e-5f);
    EXPECT_EQ(player.CurrentClip(), "all");
}

TEST_F(ClipPlayerTest, ClampedClipsHoldTheirEndAndStopWhileLoopingClipsWrap) {
    struct Case {
        const char* clip;
        std::vector<float> frames;
        float armX;
        float normalizedTime;
        bool playing;
    };
    // The frames of a case add up to the play time. For 0.5 + 0.4 + 0.3 = 1.2 seconds the clamped
    // clip stays at its end, x = 2, while the looping one wraps to 0.2 and x = 0.4. The four-frame
    // case checks that a further frame after the end changes nothing.
    const std::vector<Case> cases = {
        {"reach", {0.5f, 0.25f}, 1.5f, 0.75f, true},
        {"reach", {0.5f, 0.4f, 0.3f}, 2, 1, false},
        {"reach", {0.5f, 0.4f, 0.3f, 0.3f}, 2, 1, false},
        {"spin", {0.5f, 0.4f, 0.3f}, 0.4f, 0.2f, true},
        {"spin", {0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, 1, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clip << " over " << c.frames.size() << " frames");
        // Needed between cases: playing a clip that is already playing keeps its time, so a
        // repeated name would carry on from the case before.
        player.Stop();
        ASSERT_TRUE(player.Play(c.clip));
        for (float frame : c.frames) {
            engine.RunFrame(frame);
        }
        EXPECT_NEAR(ArmX(), c.armX, 1e-4f);
        EXPECT_NEAR(player.NormalizedTime(), c.normalizedTime, 1e-4f);
        EXPECT_EQ(player.IsPlaying(), c.playing);
        EXPECT_EQ(player.IsPlaying(c.clip), c.playing);
    }
}

TEST_F(ClipPlayerTest, StopKeepsThePoseAndTheNextPlayStartsFromTheBeginning) {
    player.Play("reach");
    engine.RunFrame(0.5f);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.NormalizedTime(), 0);
    engine.RunFrames(3, 0.25f);
    // Stopping resets the time but not the transform: x stays at the 1 reached after half a
    // second, through three more frames.
    EXPECT_NEAR(ArmX(), 1, 1e-5f);

    player.Play("reach");
    engine.RunFrame(0.25f);
    // A fresh start gives 0.25 * 2 = 0.5; resuming at the old time would have given 1.5.
    EXPECT_NEAR(ArmX(), 0.5f, 1e-5f);
}

TEST_F(ClipPlayerTest, PlayingTheClipThatPlaysKeepsItsTimeAnotherClipStartsOver) {
    player.Play("reach");
    engine.RunFrame(0.5f);
    player.Play("reach");
    EXPECT_NEAR(player.NormalizedTime(), 0.5f, 1e-5f);

    player.Play("spin");
    EXPECT_FLOAT_EQ(player.NormalizedTime(), 0);
    EXPECT_FALSE(player.IsPlaying("reach"));
    engine.RunFrame(0.25f);
    // The new clip counts from zero, so x is 0.5 and not the 1.5 of a clip carried on from 0.5.
    EXPECT_NEAR(ArmX(), 0.5f, 1e-5f);
}

TEST_F(ClipPlayerTest, CrossFadeWeightsFollowTheGameTimeOfUnevenFrames) {
    player.Play("left");
    engine.RunFrame(0.1f);
    ASSERT_TRUE(player.CrossFade("right", 0.5f));
    EXPECT_FLOAT_EQ(player.FadeWeight(), 0);

    struct Step {
        float frame;
        float weight;
    };
    // The weight is the elapsed fade time over 0.5 seconds: 0.1 gives 0.2, 0.4 gives 0.8 and 0.45
    // gives 0.9.
    for (const Step& step : {Step{0.1f, 0.2f}, Step{0.3f, 0.8f}, Step{0.05f, 0.9f}}) {
        SCOPED_TRACE(step.weight);
        engine.RunFrame(step.frame);
        EXPECT_NEAR(player.FadeWeight(), step.weight, 1e-5f);
        EXPECT_NEAR(ArmX(), 10 * step.weight, 1e-4f);
        EXPECT_TRUE(player.IsPlaying("left")) << "the clip fading out is still playing";
    }
    engine.RunFrame(0.2f);
    // The elapsed time is now 0.65 of a 0.5 second fade; the weight stops at 1 and the outgoing
    // clip is dropped.
    EXPECT_FLOAT_EQ(player.FadeWeight(), 1);
    EXPECT_FLOAT_EQ(ArmX(), 10);
    EXPECT_FALSE(player.IsPlaying("left"));
    EXPECT_EQ(player.CurrentClip(), "right");
}

TEST_F(ClipPlayerTest, CrossFadeBlendsChannelsOfOneClipWithThePoseWhenTheFadeBegan) {
    arm.SetLocalPosition({2, 0, 0});
    // No clip is playing yet, so the fade starts from the transform as it stands: 2 + 0.25 * (10 -
    // 2) = 4.
    ASSERT_TRUE(player.CrossFade("right", 1));
    engine.RunFrame(0.25f);
    EXPECT_NEAR(ArmX(), 4, 1e-4f) << "from the still pose at x = 2 toward 10";

    engine.RunFrame(0.5f);
    EXPECT_NEAR(ArmX(), 8, 1e-4f);
    ASSERT_TRUE(player.CrossFade("lift", 1));
    // Halfway through the second fade, a channel that one clip lacks uses the pose from the start
    // of this fade in its place. So y is midway between 0 and 10, and x is midway between the 10
    // of "right" and the stored 8.
    engine.RunFrame(0.5f);
    EXPECT_NEAR(arm.LocalPosition().y, 5, 1e-4f) << "y from 0 at the start toward 10";
    EXPECT_NEAR(ArmX(), 9, 1e-4f) << "x from the outgoing clip's 10 back toward 8, its start";
}

TEST_F(ClipPlayerTest, SetNormalizedTimeAndSampleApplyTheEndPoseWithoutPlaying) {
    player.Play("reach");
    player.SetNormalizedTime(1);
    // Setting the time does not by itself stand in for a frame; Sample writes the pose at once.
    // Stopping afterwards leaves x at the end value, and later frames do not move it.
    player.Sample();
    player.Stop();
    EXPECT_FLOAT_EQ(ArmX(), 2);
    engine.RunFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(ArmX(), 2);
}

TEST_F(ClipPlayerTest, AnUnknownClipIsRefusedWithAWarning) {
    LogCapture log;
    player.Play("reach");
    EXPECT_FALSE(player.Play("wave"));
    EXPECT_FALSE(player.CrossFade("wave", 1));
    // Two warnings, one from each refused call; the clip already playing is left untouched.
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"wave\""), 2);
    EXPECT_EQ(player.CurrentClip(), "reach");
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(ClipPlayerTest, PlayersSampledInOneFrameWriteOnlyTheirOwnTransforms) {
    SceneObject& other = engine.CreateObject("Other");
    auto& otherPlayer = other.AddComponent<ClipPlayer>();
    Transform& leg = engine.CreateObject("Leg").GetTransform();
    leg.SetParent(&other.GetTransform(), false);
    otherPlayer.AddClip("kick",
                        Clip("Kick", 1, false, {{"Leg", Property::PositionZ, Line(0, 0, 1, 4)}}));
    ASSERT_TRUE(player.Play("reach"));
    ASSERT_TRUE(otherPlayer.Play("kick"));
    engine.RunFrame(0.5f);
    // Moves the arm by hand after both players have written once, so a stale write in the next
    // frame would show as a change from 7.
    arm.SetLocalPosition({7, 4, 0});
    player.Stop();
    engine.RunFrame(0.25f);

    // The second player has run for 0.75 seconds on a line of slope 4, so z is 3.
    EXPECT_NEAR(leg.LocalPosition().z, 3, 1e-5f);
    EXPECT_FLOAT_EQ(ArmX(), 7) << "the stopped player's pose is not written again by the other";
}

TEST(ClipPlayerTemplateTest, ReadsItsClipsFromTemplateDataByAssetName) {
    Engine engine;
    // The component type and the clip asset are both in place before the template is instantiated,
    // since its data refers to them by name.
    RegisterAnimComponents(engine.Registry());
    engine.Assets().Add(AnimationClip::Parse("Clip_Open", R"({
        "curves": [{"path": "Hinge", "property": "rotation.y",
                    "keys": [{"time": 0, "value": 0, "inTangent": 180, "outTangent": 180},
                             {"time": 0.5, "value": 90, "inTangent": 180, "outTangent": 180}]}]
    })"));
    const auto door = Template::Parse("Door", R"({
        "name": "Door",
        "components": [{"type": "Platform.ClipPlayer",
                        "fields": {"_clips": [{"name": "open", "clip": "Clip_Open"}]}}],
        "children": [{"name": "Hinge"}]
    })");
    LogCapture log;
    SceneObject& instance = engine.Instantiate(*door);
    // An empty log shows that the component type, its fields and the clip name were resolved
    // without complaint.
    EXPECT_TRUE(log.Lines().empty());

    auto* player = instance.GetComponent<ClipPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetClip("open"), nullptr);
    // The clip data gives no length, so it is taken from the last key, at 0.5. The tangents of 180
    // are 90 / 0.5, a straight line, which makes the angle 45 at time 0.25.
    EXPECT_FLOAT_EQ(player->GetClip("open")->Length(), 0.5f);
    player->Play("open");
    engine.RunFrame(0.25f);
    EXPECT_NEAR(EulerAngles(instance.GetTransform().Find("Hinge")->LocalRotation()).y, 45, 1e-3f);
}

TEST(AnimationClipTest, ParsesLengthLoopAndCurvesAndRefusesUnknownProperties) {
    const auto clip = AnimationClip::Parse("Sway", R"({
        "length": 2, "loop": true,
        "curves": [{"path": "A/B", "property": "scale.z", "keys": [{"time": 1, "value": 3}]}]
    })");
    EXPECT_FLOAT_EQ(clip->Length(), 2);
    EXPECT_TRUE(clip->Loop());
    ASSERT_EQ(clip->Bindings().size(), 1u);
    EXPECT_EQ(clip->Bindings()[0].path, "A/B");
    EXPECT_EQ(clip->Bindings()[0].property, Property::ScaleZ);
    // Time 5 lies past both the single key and the clip's length; the curve still holds the key's
    // value.
    EXPECT_FLOAT_EQ(clip->Bindings()[0].curve.Evaluate(5), 3);

    EXPECT_THROW(AnimationClip::Parse("Bad", R"({"curves": [{"property": "color.r"}]})"),
                 AnimationClipError);
    // Valid JSON that is not an object and text that is not JSON at all must raise the same error
    // type as an unknown property, so callers can catch one type.
    EXPECT_THROW(AnimationClip::Parse("Bad", "[1, 2]"), AnimationClipError);
    EXPECT_THROW(AnimationClip::Parse("Bad", "{"), AnimationClipError);
}

}  // namespace
}  // namespace Platform

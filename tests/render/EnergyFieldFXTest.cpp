/*
 * Plays a dissolve effect on a hidden object and checks, frame by frame, the material's _Dissolved
 * value, the effect's progress and whether the object is active. The fixture builds the object
 * from JSON in its own engine, so each test starts with a fresh effect. Tests call Play, then step
 * the engine by hand; a speed of 2 over a 0.1 frame adds 0.2.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "render/EnergyFieldFX.h"
#include "render/PerformanceManagerComponents.h"

namespace VoxelEngine {
namespace {

constexpr float Frame = 0.1f;

constexpr const char* EffectJson = R"({"name": "EnergyField", "active": false, "components": [
    {"type": "Platform.MeshRenderer", "fields": {"_material": {"shader": "EnergyField"}}},
    {"type": "VoxelEngine.EnergyFieldFX", "fields": {
        "_speed": 2, "_progress": 0, "_animating": false}}]})";

// An effect object that starts hidden, with its renderer's material and a speed of 2 per second.
class EnergyFieldFXTest : public testing::Test {
protected:
    EnergyFieldFXTest() {
        engine.Registry().Register<Platform::MeshRenderer>();
        RegisterPerformanceManagerComponents(engine.Registry());
        Platform::LogCapture log;
        Platform::SceneObject& object =
            engine.Instantiate(*Platform::Template::Parse("EnergyField", EffectJson));
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty log.
        EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;
        renderer = object.GetComponent<Platform::MeshRenderer>();
        effect = object.GetComponent<EnergyFieldFX>();
        engine.RunFrame(Frame);
    }

    float Dissolved() { return renderer->GetMaterial()->GetFloat("_Dissolved"); }
    bool Shown() const { return effect->Object().ActiveSelf(); }

    Platform::Engine engine;
    Platform::MeshRenderer* renderer = nullptr;
    EnergyFieldFX* effect = nullptr;
};

TEST_F(EnergyFieldFXTest, PlayShowsTheFieldDissolvingAndHidesItAtTheEnd) {
    // A leftover value other than 0, so the check after Play proves that Play resets it.
    renderer->GetMaterial()->SetFloat("_Dissolved", 0.7f);
    ASSERT_TRUE(effect->Play());
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Dissolved(), 0);

    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (float dissolved : expected) {
        SCOPED_TRACE(dissolved);
        engine.RunFrame(Frame);
        EXPECT_NEAR(Dissolved(), dissolved, 1e-5f);
        EXPECT_NEAR(effect->Progress(), dissolved, 1e-5f);
        EXPECT_TRUE(Shown());
    }
    // The fifth frame reaches about 1.0 with the field still shown; hiding takes this sixth one.
    engine.RunFrame(Frame);
    EXPECT_FALSE(effect->Animating());
    EXPECT_FALSE(Shown()) << "hidden once the progress is past 1";
}

TEST_F(EnergyFieldFXTest, ASecondPlayWhileRunningIsRefusedAndDoesNotRestart) {
    ASSERT_TRUE(effect->Play());
    engine.RunFrames(2, Frame);
    EXPECT_FALSE(effect->Play());
    EXPECT_NEAR(effect->Progress(), 0.4f, 1e-5f);

    // With the two frames above this makes six, enough to end the run; had the refused Play
    // restarted it, progress would be only 0.8 here.
    engine.RunFrames(4, Frame);
    ASSERT_FALSE(Shown());
    EXPECT_TRUE(effect->Play()) << "playable again once it ended";
    EXPECT_FLOAT_EQ(Dissolved(), 0);
}

}  // namespace
}  // namespace VoxelEngine

/*
 * Draws particle effects through whole engine frames and checks the pixel in the middle of the
 * target. AddEffect instantiates an effect whose single particle shows one tile of the atlas and
 * starts it; MiddleAfterAFrame runs the frame that emits and draws it, then reads the picture
 * back. The particle neither moves nor dies within a test, so a change in the pixel comes from
 * what the test did to the camera, material or effect.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "GlTestContext.h"
#include "GlTestScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/SceneRenderer.h"

namespace Platform::GL {
namespace {

using nlohmann::json;

constexpr int Width = 160;
constexpr int Height = 120;
constexpr float Frame = 1.0f / 64;
const Color32 Sky{51, 102, 204, 255};

// A main camera at the origin over a blue sky; effects draw the 8 x 8 tile atlas through the
// block particle shader, each a single still particle 3 wide.
class ParticlePictureTest : public testing::Test {
protected:
    ParticlePictureTest() {
        ShaderGlobals::Reset();
        RenderSettings::Reset();
        // Component types and the atlas must be in the engine before AddEffect, whose template and
        // material refer to them by name.
        RegisterRenderComponents(_engine.Registry());
        _engine.Assets().Add(TileAtlas());
        SceneObject& eye = _engine.CreateObject("Eye");
        eye.SetTag("MainCamera");
        _camera = &eye.AddComponent<Camera>();
        _camera->SetBackgroundColor({0.2f, 0.4f, 0.8f, 1.0f});
        _camera->SetFarClipPlane(100);
        _scene.Install(_target);
    }
    ~ParticlePictureTest() override {
        ShaderGlobals::Reset();
        RenderSettings::Reset();
    }

    ParticleEffect& AddEffect(const glm::vec3& position, int tile) {
        const json material = {{"shader", "BlockParticle"},
                               {"colors", {{{"name", "_Color"}, {"value", {1, 1, 1, 1}}}}},
                               {"textures", {{{"name", "_MainTex"}, {"texture", "BlockAtlas"}}}}};
        // The start frame is a fraction of the whole sheet, so the 64 must match the 8 x 8 tiles:
        // tile 19 starts at 19 / 64 = 0.296875.
        const json fields = {{"_burstCount", 1},      {"_startSpeed", {0, 0}},
                             {"_lifetime", {10, 10}}, {"_startSize", {3, 3}},
                             {"_sheetTiles", {8, 8}}, {"_startFrame", tile / 64.0f},
                             {"_randomSeed", 3}};
        const Template source(
            "Effect",
            {{"name", "Effect"},
             {"components",
              {{{"type", "Platform.ParticleEffect"}, {"fields", fields}},
               {{"type", "Platform.MeshRenderer"}, {"fields", {{"_material", material}}}}}}});
        SceneObject& object = _engine.Instantiate(source);
        // Must happen before the next frame: the particle is emitted there, at the object's
        // position of that moment.
        object.GetTransform().SetPosition(position);
        auto& effect = *object.GetComponent<ParticleEffect>();
        effect.Play();
        return effect;
    }

    Color32 MiddleAfterAFrame() {
        _engine.RunFrame(Frame);
        Color32 seen = PixelAt(_target.ReadImage(), Width / 2, Height / 2);
        // The alpha stored in the target is not under test, so it is set to match the opaque
        // expected colours.
        seen.a = 255;
        return seen;
    }

    EglContext& _context = TestContext();
    Engine _engine;
    FrameTarget _target{Width, Height};
    // Built without an interface. It is declared after the engine and the target, so it is
    // destroyed before them.
    SceneRenderer _scene{_engine, nullptr};
    Camera* _camera = nullptr;
};

// A yaw of 90 degrees about y turns the view from +z to +x, and 180 turns it to -z, so in each
// case the effect lies 6 straight ahead. A quad with a fixed direction would be seen edge-on at 90
// degrees.
TEST_F(ParticlePictureTest, AParticleShowsItsSheetTileFacingTheCameraWhereverItLooks) {
    struct Case {
        const char* name;
        float yawDegrees;
        glm::vec3 at;
        int tile;
    };
    const Case cases[] = {
        {"ahead", 0, {0, 0, 6}, 5},
        {"to the right", 90, {6, 0, 0}, 19},
        {"behind", 180, {0, 0, -6}, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _camera->GetTransform().SetRotation(
            glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0, 1, 0)));
        ParticleEffect& effect = AddEffect(c.at, c.tile);
        EXPECT_TRUE(Near(MiddleAfterAFrame(), TileColor(c.tile)));
        // Also clears the view for the next case, since this particle would otherwise live for 10
        // s.
        effect.Object().SetActive(false);
        EXPECT_TRUE(Near(MiddleAfterAFrame(), Sky)) << "gone with its object's activity";
    }
}

TEST_F(ParticlePictureTest, TheMaterialColourTintsAndAClearedEffectDrawsNothing) {
    ParticleEffect& effect = AddEffect({0, 0, 6}, 9);
    const Color32 full = TileColor(9);
    // Stops here if the plain tile is wrong, so a failure below is about the tint alone.
    ASSERT_TRUE(Near(MiddleAfterAFrame(), full));

    effect.Object().GetComponent<MeshRenderer>()->GetMaterial()->SetColor("_Color",
                                                                          {0.5f, 0.5f, 0.5f, 1});
    // The tint multiplies the texture: tile 9 is (50, 50, 200), so half of it is (25, 25, 100).
    const Color32 half{static_cast<std::uint8_t>(full.r / 2), static_cast<std::uint8_t>(full.g / 2),
                       static_cast<std::uint8_t>(full.b / 2), 255};
    EXPECT_TRUE(Near(MiddleAfterAFrame(), half));

    // The effect and its object stay active, so the sky shows that clearing alone empties the
    // picture and that the burst does not come again in the next frame.
    effect.Clear();
    EXPECT_TRUE(Near(MiddleAfterAFrame(), Sky));
}

}  // namespace
}  // namespace Platform::GL

/*
 * Checks that a sky dome swaps its renderer's material for the one the selected world names,
 * passes that material's colours to the fog through the shader globals, and follows the camera.
 * The fixture puts the sky material in the asset table, loads a world that names it, and offers
 * that world through the block catalogue's data source. The tests then step frames, since the dome
 * does its work over frames and not at instantiation.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderGlobals.h"
#include "render/PerformanceManagerComponents.h"
#include "render/Skydome.h"
#include "voxel/BlockTypes.h"
#include "voxel/VoxelAssetLoader.h"
#include "voxel/WorldData.h"

namespace VoxelEngine {
namespace {

// The dome's own material differs from the sky in shader, colour and keyword, so a swap, or a
// partial one, shows in the checks.
constexpr const char* SceneJson = R"({"name": "Scene", "children": [
    {"name": "Camera", "id": "camera", "position": [10, 20, 30]},
    {"name": "Dome", "id": "dome", "components": [
        {"type": "Platform.MeshRenderer", "fields": {"_material": {"shader": "Model",
            "colors": [{"name": "_Color", "value": [1, 0, 0, 1]}], "keywords": ["OLD"]}}},
        {"type": "VoxelEngine.Skydome", "fields": {
            "_camera": "camera", "_meshRenderer": "dome", "_offsetY": -5}}]}]})";

// The selected world names the sky material "Sky", which the asset table holds.
class SkydomeTest : public testing::Test {
protected:
    // Order matters: the sky must be in the asset table before the world that names it is loaded,
    // and the data source must be set before the scene can ask for it.
    SkydomeTest() {
        Platform::ShaderGlobals::Reset();
        engine.Registry().Register<Platform::MeshRenderer>();
        RegisterPerformanceManagerComponents(engine.Registry());
        sky = std::make_shared<Platform::Material>("Sky", "Skydome");
        sky->SetColor("_TopColor", {0.1f, 0.2f, 0.9f, 1});
        sky->SetColor("_HorizonColor", {0.9f, 0.9f, 0.8f, 1});
        sky->SetColor("_BottomColor", {0.4f, 0.5f, 0.4f, 1});
        sky->EnableKeyword("STARS");
        engine.Assets().Add(sky);
        world = LoadWorldData("World", R"({"_skydomeMaterialAsset": "Sky"})", engine.Assets());
        // The lambda reads the member at each call, so a test can still replace the world after
        // the fixture is built.
        BlockTypes::SetWorldDataSource([this] { return world; });

        Platform::LogCapture log;
        Platform::SceneObject& scene =
            engine.Instantiate(*Platform::Template::Parse("Scene", SceneJson));
        EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;
        camera = &scene.GetTransform().Find("Camera")->Object();
        dome = &scene.GetTransform().Find("Dome")->Object();
        renderer = dome->GetComponent<Platform::MeshRenderer>();
    }
    ~SkydomeTest() override {
        // The installed source holds this fixture's pointer and is static, so it must be cleared
        // before the fixture is gone.
        BlockTypes::SetWorldDataSource({});
        Platform::ShaderGlobals::Reset();
    }

    Platform::Engine engine;
    std::shared_ptr<Platform::Material> sky;
    std::shared_ptr<const WorldData> world;
    Platform::SceneObject* camera = nullptr;
    Platform::SceneObject* dome = nullptr;
    Platform::MeshRenderer* renderer = nullptr;
};

TEST_F(SkydomeTest, TakesTheWorldsSkyMaterialOneFrameAfterItStarts) {
    engine.RunFrame(0.02f);
    EXPECT_EQ(renderer->GetMaterial()->ShaderName(), "Model");

    engine.RunFrame(0.02f);
    const Platform::Material& material = *renderer->GetMaterial();
    EXPECT_EQ(material.ShaderName(), "Skydome");
    for (const char* color : {"_TopColor", "_HorizonColor", "_BottomColor"}) {
        SCOPED_TRACE(color);
        EXPECT_EQ(material.GetColor(color), sky->GetColor(color));
    }
    EXPECT_TRUE(material.IsKeywordEnabled("STARS"));
    // The sky's keywords replace the old ones; they are not merged.
    EXPECT_FALSE(material.IsKeywordEnabled("OLD"));
}

TEST_F(SkydomeTest, TheFogTakesTheSkysColoursWhileTheDomeLives) {
    engine.RunFrames(2, 0.02f);
    EXPECT_TRUE(Platform::ShaderGlobals::IsKeywordEnabled("FOG_SKY"));
    EXPECT_EQ(Platform::ShaderGlobals::GetGlobalColor("_SkyTopColor"), sky->GetColor("_TopColor"));
    EXPECT_EQ(Platform::ShaderGlobals::GetGlobalColor("_SkyHorizonColor"),
              sky->GetColor("_HorizonColor"));
    EXPECT_EQ(Platform::ShaderGlobals::GetGlobalColor("_SkyBottomColor"),
              sky->GetColor("_BottomColor"));

    // The fog keyword is checked after one more frame, when the destruction has taken effect.
    engine.Destroy(*dome);
    engine.RunFrame(0.02f);
    EXPECT_FALSE(Platform::ShaderGlobals::IsKeywordEnabled("FOG_SKY")) << "a flat fog again";
}

TEST_F(SkydomeTest, AWorldWithoutASkyMaterialLeavesTheDomesOwn) {
    // Replacing the world here is early enough, because the dome takes its material only once
    // frames run.
    world = LoadWorldData("Bare", "{}", engine.Assets());
    engine.RunFrames(2, 0.02f);
    EXPECT_EQ(renderer->GetMaterial()->ShaderName(), "Model");
    EXPECT_FALSE(Platform::ShaderGlobals::IsKeywordEnabled("FOG_SKY"));
}

TEST_F(SkydomeTest, SitsAtTheCameraRaisedByItsOffsetAfterEveryFrame) {
    engine.RunFrame(0.02f);
    // Only the height is offset: 20 - 5 = 15, and after the move 2 - 5 = -3. The dome must follow
    // within the same frame as the camera's move, not one behind.
    EXPECT_EQ(dome->GetTransform().Position(), glm::vec3(10, 15, 30));
    camera->GetTransform().SetPosition({-4, 2, 7});
    engine.RunFrame(0.02f);
    EXPECT_EQ(dome->GetTransform().Position(), glm::vec3(-4, -3, 7));
}

}  // namespace
}  // namespace VoxelEngine

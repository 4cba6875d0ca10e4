#include <gtest/gtest.h>

#include "platform/core/Template.h"
#include "platform/input/Keyboard.h"
#include "scenes/AndroidBackButtonListener.h"
#include "scenes/LoaderObject.h"
#include "session/WorldSceneFixture.h"

namespace ZivGames::SceneManagement {
namespace {

constexpr const char* Catalogue = "VoxelPlayerWorldSelector";
constexpr const char* WorldScene = "TarrowindPlayer";
constexpr float Frame = 1.0f / 30;

// The shipped world scene entered from a small catalogue scene through the loader, and left
// with the back key.
class WorldSceneChangeTest : public VoxelGame::WorldSceneFixture {
protected:
    WorldSceneChangeTest() {
        engine.Assets().Add(std::make_shared<Platform::SceneData>(
            Catalogue, nlohmann::json{{"objects", {{{"name", "CatalogueRoot"}}}}}));
        auto& listener = engine.CreateObject("BackButton")
                             .AddComponent<Ziv::Android::AndroidBackButtonListener>();
        listener.SetScenes({{WorldScene, true}});
    }

    void PressBack() {
        keyboard.Press(Platform::KeyCode::Escape);
        engine.RunFrame(Frame);
        keyboard.Release(Platform::KeyCode::Escape);
        engine.RunFrame(Frame);
    }

    Testing::LoaderObject app{engine};
    Platform::Keyboard keyboard{engine.Time()};
};

TEST_F(WorldSceneChangeTest, ATappedWorldOpensUnderTheFadeAndTheBackKeyLeavesItSaved) {
    app.loader->LoadSubScene(Catalogue, true, false);
    ASSERT_TRUE(app.Settle(engine, Frame));
    ChooseWorld("harbour");

    app.loader->LoadSubScene(WorldScene, true, false);
    EXPECT_EQ(engine.FindObjectOfType<VoxelGame::VoxelWorldController>(), nullptr)
        << "the picture covers the catalogue first";
    ASSERT_TRUE(app.Settle(engine, Frame));
    auto* session = engine.FindObjectOfType<VoxelGame::VoxelWorldController>();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(WaitForWorld(*session));
    EXPECT_EQ(engine.Scenes().ActiveScene().name, WorldScene);
    EXPECT_EQ(app.loader->SceneHistory(), (std::vector<std::string>{Catalogue, WorldScene}));
    EXPECT_FALSE(app.canvas->Object().ActiveSelf()) << "the world is not covered";
    EXPECT_NE(engine.Find("SceneLoader"), nullptr);

    PressBack();
    ASSERT_TRUE(app.Settle(engine, Frame));
    EXPECT_EQ(engine.Scenes().ActiveScene().name, Catalogue);
    EXPECT_NE(engine.Find("CatalogueRoot"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<VoxelGame::VoxelWorldController>(), nullptr);
    EXPECT_TRUE(log.Contains("[Voxel] World Saved in: ")) << "the session saved as it went";
    EXPECT_EQ(app.loader->SceneHistory(), std::vector<std::string>{Catalogue});
}

}  // namespace
}  // namespace ZivGames::SceneManagement

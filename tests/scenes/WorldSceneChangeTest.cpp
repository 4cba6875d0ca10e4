/*
 * Takes the shipped loader object from a small catalogue scene into the world scene and back with
 * the back key. It checks that the picture covers the switch, that the loader outlives the scene
 * change, and that leaving the world saves it and shortens the history.
 */
#include <gtest/gtest.h>

#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "scenes/ShippedLoaderFixture.h"

namespace ZivGames::SceneManagement {
namespace {

constexpr const char* Catalogue = "VoxelPlayerWorldSelector";
constexpr const char* WorldScene = "TarrowindPlayer";

// The shipped loader object and world scene: the world entered from a small catalogue scene,
// and left with the back key.
class WorldSceneChangeTest : public Testing::ShippedLoaderFixture {
protected:
    WorldSceneChangeTest() {
        engine.Assets().Add(std::make_shared<Platform::SceneData>(
            Catalogue, nlohmann::json{{"objects", {{{"name", "CatalogueRoot"}}}}}));
    }
};

TEST_F(WorldSceneChangeTest, ATappedWorldOpensUnderTheFadeAndTheBackKeyLeavesItSaved) {
    // The fixture leaves both pointers null when the template is missing, so this stops the test
    // before their first use.
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(transition->TransitionCanvas(), nullptr);
    loader->LoadSubScene(Catalogue, true, false);
    ASSERT_TRUE(Settle());
    ChooseWorld("harbour");

    loader->LoadSubScene(WorldScene, true, false);
    EXPECT_TRUE(transition->TransitionCanvas()->Object().ActiveInHierarchy());
    EXPECT_EQ(engine.FindObjectOfType<VoxelGame::VoxelWorldController>(), nullptr)
        << "the picture covers the catalogue first";
    ASSERT_TRUE(Settle());
    auto* session = engine.FindObjectOfType<VoxelGame::VoxelWorldController>();
    ASSERT_NE(session, nullptr);
    // A settled change means only that the scene is loaded; the world in it gets ready separately
    // and needs this second wait.
    ASSERT_TRUE(WaitForWorld(*session));
    EXPECT_EQ(engine.Scenes().ActiveScene().name, WorldScene);
    EXPECT_EQ(loader->SceneHistory(), (std::vector<std::string>{Catalogue, WorldScene}));
    EXPECT_FALSE(transition->TransitionCanvas()->Object().ActiveSelf()) << "the world is uncovered";
    EXPECT_EQ(loader->Object().GetScene().name, "DontDestroyOnLoad");

    // The key goes through the keyboard rather than the loader, so this also covers the link from
    // the back key to the previous scene.
    PressBack();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(engine.Scenes().ActiveScene().name, Catalogue);
    EXPECT_NE(engine.Find("CatalogueRoot"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<VoxelGame::VoxelWorldController>(), nullptr);
    EXPECT_TRUE(log.Contains("[Voxel] World Saved in: ")) << "the session saved as it went";
    EXPECT_EQ(loader->SceneHistory(), std::vector<std::string>{Catalogue});
}

}  // namespace
}  // namespace ZivGames::SceneManagement

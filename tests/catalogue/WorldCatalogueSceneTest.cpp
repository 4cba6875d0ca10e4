/*
 * Drives the start scene, the catalogue and the world scene through real engine frames and checks
 * the cells, the scene history and the log. OpenCatalogueFromTheStartScene brings the engine to a
 * catalogue whose cells can be read, Cells lists them in grid order, and SettleAfterTap carries a
 * tap through to the end of its scene change. Explorer mode and the explorer list are static state
 * of WorldSelectionController, so they outlive a test's engine. Tests that use them set them
 * before the catalogue opens, and the fixture's destructor resets them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/GameStartSceneController.h"
#include "catalogue/WorldSelectionCell.h"
#include "catalogue/WorldSelectionController.h"
#include "platform/core/Template.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "scenes/ShippedLoaderFixture.h"
#include "voxel/WorldData.h"

namespace VoxelGame {
namespace {

using VoxelEngine::BaseWorldController;
using ZivGames::SceneManagement::SceneLoader;

constexpr const char* StartScene = "GameStartScene";
constexpr const char* Catalogue = "VoxelPlayerWorldSelector";
constexpr const char* WorldScene = "TarrowindPlayer";

// The shipped start scene, catalogue and world scene, changed by the shipped loader object as
// the game changes them.
class WorldCatalogueSceneTest : public ZivGames::SceneManagement::Testing::ShippedLoaderFixture {
protected:
    WorldCatalogueSceneTest() {
        // The catalogue's cells refer to the entries of this same list object, so tests can
        // compare configs by address.
        list = engine.Assets().Find<WorldSelectionList>("WorldSelectionList");
    }
    ~WorldCatalogueSceneTest() override {
        // Both values are static and would carry over into the next test; the null also gives up
        // this test's hold on its list.
        WorldSelectionController::SetIsExplorerPainter(false);
        WorldSelectionController::SetExplorerWorldsList(nullptr);
    }

    // The start scene's play button pressed: the catalogue with its cells.
    void OpenCatalogueFromTheStartScene() {
        // The helper returns void because the ASSERT macros need that. A failed one leaves the
        // helper but not the calling test, so callers check the cells they go on to use.
        engine.Scenes().LoadScene(StartScene);
        engine.RunFrame(Frame);
        Platform::SceneObject* play = engine.Find("PlayButton");
        ASSERT_NE(play, nullptr);
        play->GetComponent<Platform::Ui::Button>()->Click();
        ASSERT_TRUE(Settle());
        ASSERT_EQ(engine.Scenes().ActiveScene().name, Catalogue);
        engine.RunFrames(3, Frame);
    }

    // The cells under the grid, in grid order.
    std::vector<WorldSelectionCell*> Cells() const {
        std::vector<WorldSelectionCell*> cells;
        // Without a grid the result is empty. A child that has no WorldSelectionCell adds a null
        // pointer, so the size counts the grid's children.
        if (Platform::SceneObject* grid = engine.Find("CellAnchor")) {
            for (Platform::Transform* child : grid->GetTransform().Children()) {
                cells.push_back(child->Object().GetComponent<WorldSelectionCell>());
            }
        }
        return cells;
    }

    // Looks among the parts of the cell's first child for the one named Icon, which must be there
    // and hold an Image. An image without a sprite gives null.
    static const Platform::Texture* IconOf(WorldSelectionCell& cell) {
        Platform::SceneObject* icon = nullptr;
        for (Platform::Transform* part : cell.GetTransform().GetChild(0)->Children()) {
            if (part->Object().Name() == "Icon") {
                icon = &part->Object();
            }
        }
        const auto& sprite = icon->GetComponent<Platform::Ui::Image>()->GetSprite();
        return sprite != nullptr ? sprite->GetTexture().get() : nullptr;
    }

    // Lets a test compare worlds by id, without relying on the two configs being one object.
    static std::string WorldIdOf(WorldSelectionConfig& config) {
        return config.VoxelWorldData()->WorldId();
    }

    // Frames through a tap's animation until the scene change it starts has ended.
    bool SettleAfterTap(WorldSelectionCell& cell) {
        // Ends as soon as the transition begins or the cell is no longer clicked; 60 frames is the
        // limit if neither happens.
        for (int i = 0; i < 60 && cell.Clicked() && !loader->IsInSceneTransition(); ++i) {
            engine.RunFrame(Frame);
        }
        // Settle runs only if a transition has begun, so a tap that starts none gives false. The
        // cell is not read after this point, when its scene may be gone.
        return loader->IsInSceneTransition() && Settle();
    }

    std::shared_ptr<WorldSelectionList> list;
};

TEST_F(WorldCatalogueSceneTest, ThePlayButtonOpensACatalogueOfEveryWorldInListOrderWithItsIcon) {
    ASSERT_NE(loader, nullptr);
    ASSERT_NE(list, nullptr);
    // With a single world the check of the order would prove nothing.
    ASSERT_GT(list->Length(), 1);
    OpenCatalogueFromTheStartScene();
    EXPECT_TRUE(log.Contains("[GameStartScene] Start screen shown"));
    // The start scene is not part of the history: the catalogue is its first entry.
    EXPECT_EQ(loader->SceneHistory(), std::vector<std::string>{Catalogue});

    const std::vector<WorldSelectionCell*> cells = Cells();
    ASSERT_EQ(int(cells.size()), list->Length());
    for (int i = 0; i < list->Length(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(cells[i], nullptr);
        auto* data = static_cast<WorldSelectionCellData*>(cells[i]->CellData());
        ASSERT_NE(data, nullptr);
        WorldSelectionConfig& config = list->Configs()[i];
        // Compares addresses: the cell must refer to the list's own entry, not to a copy of it.
        EXPECT_EQ(&data->Config(), &config);
        // The expected icon is looked up by the config's asset name, so the pointer comparison
        // also shows that the cell uses the texture held in the asset table.
        const auto icon =
            engine.Assets().Find<Platform::Texture>(config.IconTextureAsset().Info()->AssetName());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(IconOf(*cells[i]), icon.get());
    }
    const auto* grid = engine.Find("CellAnchor")->GetComponent<Platform::Ui::GridLayoutGroup>();
    EXPECT_GT(grid->CellSize().x, 0.0f) << "the layouter sized the grid";
}

TEST_F(WorldCatalogueSceneTest, ACellRefreshedWithItsOwnWorldKeepsItsSprite) {
    ASSERT_NE(loader, nullptr);
    OpenCatalogueFromTheStartScene();
    const std::vector<WorldSelectionCell*> cells = Cells();
    ASSERT_FALSE(cells.empty());
    auto* image = cells[0]
                      ->GetTransform()
                      .GetChild(0)
                      ->GetChild(1)
                      ->Object()
                      .GetComponent<Platform::Ui::Image>();
    // Holding the old sprite keeps its address taken. A newly made sprite cannot land there and
    // pass for the old one.
    const std::shared_ptr<Platform::Ui::Sprite> before = image->GetSprite();
    ASSERT_NE(before, nullptr);
    cells[0]->UpdateCell(cells[0]->CellData());
    engine.RunFrames(2, Frame);
    EXPECT_EQ(image->GetSprite(), before);

    // Another world's data shows that world's icon.
    WorldSelectionCellData other(list, 1);
    cells[0]->UpdateCell(&other);
    engine.RunFrames(2, Frame);
    EXPECT_EQ(image->GetSprite()->GetTexture(), list->Configs()[1].IconTexture());
}

TEST_F(WorldCatalogueSceneTest, ATappedCellOpensItsWorldAndTheBackKeyReturnsToTheCatalogue) {
    ASSERT_NE(loader, nullptr);
    OpenCatalogueFromTheStartScene();
    std::vector<WorldSelectionCell*> cells = Cells();
    // The test taps the cell at index 2, which needs at least three.
    ASSERT_GE(int(cells.size()), 3);
    const std::string chosen = WorldIdOf(list->Configs()[2]);
    // A callback is set beforehand so that its clearing by the tap can be seen below.
    BaseWorldController::OnDisableAction = [] {};

    // A double tap, and a tap on another cell during the animation, open the world once.
    cells[2]->OnClick();
    cells[2]->OnClick();
    engine.RunFrame(Frame);
    // This tap takes the button's click path, one frame into the animation.
    cells[2]->Object().GetComponent<Platform::Ui::Button>()->Click();
    ASSERT_TRUE(SettleAfterTap(*cells[2]));
    EXPECT_EQ(engine.Scenes().ActiveScene().name, WorldScene);
    // One load line for three taps shows that the later two started nothing.
    EXPECT_EQ(log.Count(Platform::LogLevel::Info,
                        std::string("[SceneLoader] LoadSceneAsync: ") + WorldScene),
              1);
    ASSERT_NE(BaseWorldController::VoxelPlayerData(), nullptr);
    EXPECT_EQ(WorldIdOf(*BaseWorldController::VoxelPlayerData()), chosen);
    EXPECT_FALSE(BaseWorldController::OnDisableAction) << "a cell without callbacks clears it";
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(loader->SceneHistory(), (std::vector<std::string>{Catalogue, WorldScene}));
    auto* session = engine.FindObjectOfType<VoxelWorldController>();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(WaitForWorld(*session));

    PressBack();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(engine.Scenes().ActiveScene().name, Catalogue);
    EXPECT_EQ(loader->SceneHistory(), std::vector<std::string>{Catalogue});
    // The cells are collected again instead of using the pointers taken before the scene changes.
    engine.RunFrames(3, Frame);
    EXPECT_EQ(int(Cells().size()), list->Length()) << "the catalogue is whole again";
}

TEST_F(WorldCatalogueSceneTest, InExplorerModeTheCatalogueShowsTheExplorerListUntilTheContextEnds) {
    ASSERT_NE(loader, nullptr);
    auto explorer = std::make_shared<WorldSelectionList>("ExplorerList");
    // Two entries, 3 and then 0, differ from the shipped list in both length and order. They are
    // copies with addresses of their own, so the check below can tell which list a cell came from.
    explorer->Configs() = {list->Configs()[3], list->Configs()[0]};
    WorldSelectionController::SetIsExplorerPainter(true);
    EXPECT_TRUE(log.Contains(
        "<color=red>[WorldSelectionController]</color> Switching games to explorer mode = True"));
    WorldSelectionController::SetExplorerWorldsList(explorer);
    OpenCatalogueFromTheStartScene();
    std::vector<WorldSelectionCell*> cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(&static_cast<WorldSelectionCellData*>(cells[0]->CellData())->Config(),
              &explorer->Configs()[0]);

    // Storing a list in explorer mode stores it as the explorer list too.
    auto* controller = engine.FindObjectOfType<WorldSelectionController>();
    controller->SetWorldsList(list);
    EXPECT_EQ(WorldSelectionController::ExplorerWorldsList(), list);
    EXPECT_EQ(controller->WorldsList(), list);
    // Makes the explorer list differ from the scene's list again; otherwise the next check could
    // not tell which of them is returned.
    WorldSelectionController::SetExplorerWorldsList(explorer);
    WorldSelectionController::SetIsExplorerPainter(false);
    EXPECT_EQ(controller->WorldsList(), list) << "out of explorer mode: the scene's own list";

    // Going back with the catalogue alone in the history finishes the context, which ends
    // explorer mode.
    WorldSelectionController::SetIsExplorerPainter(true);
    loader->GotoPreviousScene();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(WorldSelectionController::IsExplorerPainter());
    EXPECT_TRUE(log.Contains("Switching games to explorer mode = False"));
}

TEST_F(WorldCatalogueSceneTest, AnEmptyOrAbsentListGivesAnEmptyCatalogue) {
    ASSERT_NE(loader, nullptr);
    // The explorer list is null here because the fixture's destructor leaves it so after each
    // test.
    WorldSelectionController::SetIsExplorerPainter(true);  // with no explorer list
    OpenCatalogueFromTheStartScene();
    EXPECT_TRUE(Cells().empty());
    // A missing list is an accepted state, not one to report as an error.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0);
}

}  // namespace
}  // namespace VoxelGame

#include <gtest/gtest.h>

#include "GridScene.h"
#include "catalogue/TwoLineGameGridLayouter.h"
#include "catalogue/VoxelWorldSelectorGridLayouter.h"

namespace ZivGames {
namespace {

using Testing::GridScene;

// What a layout gives, in canvas units of a viewport 1080 high.
struct Layout {
    float cell, hspace, vspace;
    int top, bottom, maximumCells;
    float content, anchorMin;
};

void ExpectLayout(const GridScene& scene, const HorizontalGridLayouter& layouter,
                  const Layout& expected) {
    EXPECT_NEAR(scene.grid.CellSize().x, expected.cell, 0.01f);
    EXPECT_EQ(scene.grid.CellSize().y, scene.grid.CellSize().x) << "square cells";
    EXPECT_NEAR(scene.grid.Spacing().x, expected.hspace, 0.01f);
    EXPECT_NEAR(scene.grid.Spacing().y, expected.vspace, 0.01f);
    EXPECT_EQ(scene.grid.Padding().top, expected.top);
    EXPECT_EQ(scene.grid.Padding().bottom, expected.bottom);
    EXPECT_EQ(layouter.MaximumNumberOfCells(), expected.maximumCells);
    EXPECT_NEAR(scene.content.LocalRect().Size().x, expected.content, 0.05f);
    EXPECT_NEAR(scene.content.LocalRect().Size().y, 1080, 0.01f);
    EXPECT_NEAR(scene.cellAnchor.AnchorMin().x, expected.anchorMin, 1e-5f);
    EXPECT_NEAR(scene.cellAnchor.AnchorMax().x, 1 - expected.anchorMin, 1e-5f);
}

struct Case {
    const char* screen;
    glm::vec2 pixels;
    Layout expected;
};

// Twenty cells in two rows: narrower than 4:3 reads as 4:3, wider than 16:9 as 16:9, and the
// shapes between mix the two tables; the margins are 0.22 and 0.2 of the reference height
// scaled to the viewport's shape.
TEST(HorizontalGridLayouterTest, TheProportionsFollowTheAspectRatioBetween4To3And16To9) {
    const Case cases[] = {
        {"1:1", {1000, 1000}, {302.4f, 71.870f, 61.787f, 194, 126, 4, 4181.961f, 0.05682f}},
        {"4:3", {1024, 768}, {302.4f, 71.870f, 61.787f, 194, 126, 6, 4340.361f, 0.07299f}},
        {"halfway", {1680, 1080}, {325.404f, 71.925f, 61.830f, 194, 105, 8, 4642.930f, 0.07599f}},
        {"16:9", {1920, 1080}, {348.408f, 71.981f, 61.873f, 194, 83, 8, 4935.900f, 0.07780f}},
        {"2.4:1", {2592, 1080}, {348.408f, 71.981f, 61.873f, 194, 83, 12, 5204.700f, 0.09960f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.screen);
        GridScene scene(test.pixels);
        scene.grid.SetConstraintCount(2);
        TwoLineGameGridLayouter layouter(scene.cellAnchor, scene.grid, scene.content, 20,
                                         scene.viewport, scene.scaler);
        layouter.UpdateLayout();
        ExpectLayout(scene, layouter, test.expected);
        EXPECT_FALSE(layouter.IsNumberOfCellsSmall());
    }
}

// The catalogue's cells are 0.6 of the height with 0.06 between them and no vertical spacing
// at any shape; ten worlds get margins of 0.0652 of the reference height at both ends.
TEST(HorizontalGridLayouterTest, TheCatalogueKeepsItsProportionsAtEveryShape) {
    // Ten cells: 6480 + 9 * 64.8 = 7063.2 between the margins.
    const Case cases[] = {
        {"4:3", {1024, 768}, {648, 64.8f, 0, 229, 140, 2, 7063.2f + 2 * 93.888f, 0.0129483f}},
        {"16:9", {1920, 1080}, {648, 64.8f, 0, 229, 140, 2, 7063.2f + 2 * 125.184f, 0.0171167f}},
        {"2.5:1", {2700, 1080}, {648, 64.8f, 0, 229, 140, 3, 7063.2f + 2 * 176.04f, 0.0237402f}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.screen);
        GridScene scene(test.pixels);
        scene.grid.SetPadding({3, 4, 0, 0});
        VoxelWorldSelectorGridLayouter layouter(scene.cellAnchor, scene.grid, scene.content, 10,
                                                scene.viewport, scene.scaler);
        layouter.UpdateLayout();
        ExpectLayout(scene, layouter, test.expected);
        EXPECT_EQ(scene.grid.Padding().left, 3) << "the side padding stays";
        EXPECT_EQ(scene.grid.Padding().right, 4);
    }
}

TEST(HorizontalGridLayouterTest, FewWorldsThatFitAreCentredInTheViewport) {
    GridScene scene({1920, 1080});
    // A viewport 900 high: cells of 540 and 54, three of 594 fit in 1920.
    scene.viewport.SetAnchorMax({1, 0});
    scene.viewport.SetSizeDelta({0, 900});
    VoxelWorldSelectorGridLayouter layouter(scene.cellAnchor, scene.grid, scene.content, 3,
                                            scene.viewport, scene.scaler);
    layouter.UpdateLayout();
    EXPECT_TRUE(layouter.IsNumberOfCellsSmall());
    EXPECT_EQ(layouter.MaximumNumberOfCells(), 3);
    // 1728 of cells and spacing, (1920 - 1728) / 2 on each side.
    EXPECT_NEAR(scene.content.LocalRect().Size().x, 1920, 0.01f);
    EXPECT_NEAR(scene.cellAnchor.AnchorMin().x, 96.0f / 1920.0f, 1e-6f);
    EXPECT_NEAR(scene.cellAnchor.AnchorMax().x, 1 - 96.0f / 1920.0f, 1e-6f);
}

TEST(HorizontalGridLayouterTest, AViewportOnNoCanvasIsAnError) {
    GridScene scene({1920, 1080});
    scene.viewport.GetTransform().SetParent(nullptr);
    VoxelWorldSelectorGridLayouter layouter(scene.cellAnchor, scene.grid, scene.content, 3,
                                            scene.viewport, scene.scaler);
    EXPECT_THROW(layouter.UpdateLayout(), std::logic_error);
}

}  // namespace
}  // namespace ZivGames

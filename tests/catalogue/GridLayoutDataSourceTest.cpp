/*
 * Builds a grid of 100 places and checks that four cells are reused for whichever places the
 * scroll brings into view. The fixture lays out the grid; Populate then makes the places and
 * starts the recycling task, and a frame run after each move of the content lets that task catch
 * up. The scrolling tests share one check that compares every place's screen rectangle with the
 * cell it holds. Two tests outside the fixture cover a grid with the other start axis and a
 * template that has no grid cell.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GridScene.h"
#include "catalogue/GridLayoutDataSource.h"
#include "catalogue/VoxelWorldSelectorGridLayouter.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"

namespace ZivGames {
namespace {

using Testing::GridScene;
using Testing::NumberCell;

constexpr int Worlds = 100;

// The catalogue's grid of 100 worlds on a 16:9 screen: columns of 712.8, four cells made.
class GridLayoutDataSourceTest : public ::testing::Test {
protected:
    // The layouter is a temporary: what it computes stays behind in the grid, the content and the
    // cell anchor. The members, the data source among them, are already built when this body runs,
    // but no place exists until Populate.
    GridLayoutDataSourceTest() {
        VoxelWorldSelectorGridLayouter(scene.cellAnchor, scene.grid, scene.content, Worlds,
                                       scene.viewport, scene.scaler)
            .UpdateLayout();
    }

    void Populate() {
        // The counter is static and keeps its value between tests, so it goes back to zero before
        // the cells are made.
        NumberCell::made = 0;
        source.PopulateCellGrid();
        scene.cellAnchor.StartTask(source.RecycleList());
        scene.engine.RunFrame(0.016f);
    }

    // The content moves before the frame runs, so the recycling of that same frame already works
    // with the new position and the strict, settled check applies afterwards.
    void ScrollTo(float x) {
        scene.content.SetAnchoredPosition({x, 0});
        scene.engine.RunFrame(0.016f);
    }

    // Every place that shows on the screen holds a cell showing its own entry. Settled, only
    // the visible range holds cells: content that moved after this frame's recycling (a glide)
    // has its cells follow in the next frame, within the spare column.
    void ExpectEachVisibleEntryShownOnce(bool settled = true) {
        const Platform::Ui::Rect view = scene.viewport.ScreenRect();
        int cells = 0;
        std::set<NumberCell*> seen;
        const auto& places = source.GridLayoutCells();
        for (int index = 0; index < Worlds; ++index) {
            SCOPED_TRACE(testing::Message() << "place " << index);
            Platform::SceneObject& place = *places[index].EmptyParent();
            const Platform::Ui::Rect rect =
                place.GetComponent<Platform::Ui::RectTransform>()->ScreenRect();
            // Strict comparisons: a place that only touches the viewport's edge does not count as
            // on screen and may be empty.
            const bool onScreen = rect.max.x > view.min.x && rect.min.x < view.max.x;
            // Each cell here comes from CellTemplate, so the downcast holds; an empty place gives
            // null, which the cast leaves null.
            auto* cell = static_cast<NumberCell*>(places[index].Cell());
            if (onScreen) {
                ASSERT_NE(cell, nullptr);
            }
            if (cell == nullptr) {
                continue;
            }
            ++cells;
            EXPECT_TRUE(seen.insert(cell).second) << "a cell in two places";
            EXPECT_EQ(cell->Index(), index);
            EXPECT_EQ(cell->GetTransform().Parent(), &place.GetTransform());
            if (settled) {
                EXPECT_GE(index, source.FirstVisibleCell());
                EXPECT_LE(index, source.LastVisibleCell());
            }
        }
        // Four cells even where fewer places show: at x = 0 place 3 starts at 3 * 712.8 = 2138.4
        // or further right, beyond the 1920 of the screen, and still holds the spare cell.
        EXPECT_EQ(cells, 4);
        EXPECT_EQ(NumberCell::made, 4) << "no cell made after the first";
    }

    // The anchored x at which the content's right edge meets the viewport's, negative while the
    // content is the wider one. It relies on the content being anchored and pivoted at its left
    // edge.
    float LeftEnd() const {
        return scene.viewport.LocalRect().Size().x - scene.content.LocalRect().Size().x;
    }

    GridScene scene{{1920, 1080}};
    // The data source receives pointers to these elements, so the vector has to be declared before
    // it and must not grow or shrink during a test.
    std::vector<Testing::NumberCellData> entries = GridScene::Entries(Worlds);
    GridLayoutDataSource source{scene.CellTemplate(), GridScene::Pointers(entries),
                                scene.cellAnchor,     scene.grid,
                                scene.content,        scene.viewport};
};

TEST_F(GridLayoutDataSourceTest, OnePlacePerEntryAndCellsForTheVisibleOnesOnly) {
    Populate();
    ASSERT_EQ(source.GridLayoutCells().size(), std::size_t(Worlds));
    EXPECT_EQ(source.GridLayoutCells()[7].EmptyParent()->Name(), "Cell 7");
    EXPECT_EQ(source.GridLayoutCells()[7].EmptyParent()->GetTransform().Parent(),
              &scene.cellAnchor.GetTransform());
    // ceil(1920 / 712.8 + 1) columns of one row.
    EXPECT_EQ(source.NumberOfCellsDisplayed(), 4);
    EXPECT_EQ(source.CurrentVisibleCells(), (std::vector<int>{0, 1, 2, 3}));
    auto* first = static_cast<NumberCell*>(source.GridLayoutCells()[0].Cell());
    ASSERT_NE(first, nullptr);
    const Platform::Ui::Rect cell =
        first->Object().GetComponent<Platform::Ui::RectTransform>()->ScreenRect();
    const Platform::Ui::Rect place = source.GridLayoutCells()[0]
                                         .EmptyParent()
                                         ->GetComponent<Platform::Ui::RectTransform>()
                                         ->ScreenRect();
    // The template gives the cell a size delta of 5, which alone would make it 5 units larger than
    // its place each way. The rectangles match only if that delta is cleared when the cell is put
    // in place.
    EXPECT_EQ(cell, place) << "the cell fills its place";
    ExpectEachVisibleEntryShownOnce();
}

TEST_F(GridLayoutDataSourceTest, CellsMoveWithTheScrollBothWaysInStepsAndJumps) {
    Populate();
    const float end = LeftEnd();
    int frames = 0;
    // Steps of 97, and of 131 on the way back, are well under a column of 712.8, so cells change
    // places one column at a time and the stops fall at many different offsets within a column.
    for (float x = 0; x > end; x -= 97.0f, ++frames) {
        SCOPED_TRACE(testing::Message() << "left to x = " << x);
        ScrollTo(x);
        ExpectEachVisibleEntryShownOnce();
    }
    ScrollTo(end);
    EXPECT_EQ(source.CurrentVisibleCells(), (std::vector<int>{96, 97, 98, 99}));
    ExpectEachVisibleEntryShownOnce();
    for (float x = end; x < 0; x += 131.0f) {
        SCOPED_TRACE(testing::Message() << "right to x = " << x);
        ScrollTo(x);
        ExpectEachVisibleEntryShownOnce();
    }
    // Jumps leave no overlap between the old and new visible ranges, apart from the 10 units
    // between -30000 and -29990. 400 and end - 500 lie beyond the two ends, where the four cells
    // must stay on the first or last places.
    for (float x : {-3000.0f, -30000.0f, -29990.0f, -1000.0f, 400.0f, end - 500.0f, -5000.0f}) {
        SCOPED_TRACE(testing::Message() << "jump to x = " << x);
        ScrollTo(x);
        ExpectEachVisibleEntryShownOnce();
    }
    // Guards against a content too narrow to test much: cells and spacing take 100 * 648 + 99 *
    // 64.8 = 71215.2, less 1920 of viewport, which is over 714 steps of 97.
    EXPECT_GT(frames, 700);
}

// CenterListOnCell counts from 1, CenterListOnCellIfOutside from 0; both leave the place half
// a spacing right of the middle.
TEST_F(GridLayoutDataSourceTest, CentringOnACellBringsItsPlaceToTheMiddle) {
    Populate();
    const struct {
        bool ifOutside;
        int index;
        // The order matters. With place 39 centred at 960 + 32.4, place 40 spans 1381.2 to 2029.2
        // and is cut by the right edge, which is enough for the second case to move the list.
        // Place 0 can reach the middle only with the content pushed right of its start, so
        // centring is not limited to the scroll range.
        int centred;
    } cases[] = {{false, 40, 39}, {true, 40, 40}, {true, 0, 0}, {false, 70, 69}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "index " << test.index);
        if (test.ifOutside) {
            source.CenterListOnCellIfOutside(test.index);
        } else {
            source.CenterListOnCell(test.index);
        }
        scene.engine.RunFrame(0.016f);
        const Platform::Ui::Rect view = scene.viewport.ScreenRect();
        const Platform::Ui::Rect place = source.GridLayoutCells()[test.centred]
                                             .EmptyParent()
                                             ->GetComponent<Platform::Ui::RectTransform>()
                                             ->ScreenRect();
        EXPECT_NEAR(place.Center().x - view.Center().x, 64.8f / 2, 0.05f);
        ExpectEachVisibleEntryShownOnce();
    }
}

TEST_F(GridLayoutDataSourceTest, AFlingOfTheScrollViewRecyclesTheCellsAsItGlides) {
    scene.viewport.Object().AddComponent<Platform::Ui::Image>();
    auto& scroll = scene.viewport.Object().AddComponent<Platform::Ui::ScrollRect>();
    scroll.SetContent(&scene.content);
    scroll.SetAxes(true, false);
    scroll.SetMovementType(Platform::Ui::ScrollRect::MovementType::Clamped);
    Platform::Ui::UiSystem ui(scene.engine);
    ui.SetScreenSize({1920, 1080});
    Populate();
    // The pointer is set first, then the UI moves the content, then the frame recycles, so during
    // the drag the cells are already settled when they are checked.
    auto frame = [&](const glm::vec2& at, bool pressed) {
        ui.Pointers().Set(Platform::Ui::PointerInput::MouseId, at, pressed);
        ui.Update();
        scene.engine.RunFrame(0.016f);
    };
    glm::vec2 at{1500, 500};
    frame(at, true);
    for (int i = 0; i < 6; ++i) {
        at.x -= 200;
        frame(at, true);
        ExpectEachVisibleEntryShownOnce();
    }
    frame(at, false);
    int glided = 0;
    // The glide ends when the velocity reaches exactly zero; the limit of 600 frames keeps the
    // test from hanging if it does not.
    while (scroll.Velocity().x != 0 && glided < 600) {
        const float before = scene.content.AnchoredPosition().x;
        ui.Update();
        scene.engine.RunFrame(0.016f);
        ASSERT_LE(scene.content.AnchoredPosition().x, before);
        // The glide moves the content after the frame's recycling, so the visible range may lag by
        // one frame here; the extra frame after the loop lets it catch up for the strict check.
        ExpectEachVisibleEntryShownOnce(false);
        ++glided;
    }
    scene.engine.RunFrame(0.016f);
    ExpectEachVisibleEntryShownOnce();
    EXPECT_GT(glided, 30);
    // The drag covers at most 6 * 200 = 1200 units, less than two columns of 712.8, so a first
    // cell above 5 has to come from the glide.
    EXPECT_GT(source.FirstVisibleCell(), 5) << "the glide went on past the drag";
}

TEST_F(GridLayoutDataSourceTest, ACellDestroyedElsewhereLeavesItsPlaceEmpty) {
    Populate();
    auto* second = static_cast<NumberCell*>(source.GridLayoutCells()[1].Cell());
    ASSERT_NE(second, nullptr);
    scene.engine.Destroy(second->Object());
    scene.engine.RunFrame(0.016f);
    EXPECT_EQ(source.GridLayoutCells()[1].Cell(), nullptr);
    // Goes as far as x = -2850, almost four columns, so cells must be reused while one of the four
    // is gone.
    for (float x = 0; x > -3000; x -= 150) {
        ScrollTo(x);
    }
    int cells = 0;
    for (const GridLayoutCell& place : source.GridLayoutCells()) {
        cells += place.Cell() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(cells, 3) << "the other cells go on moving";
    // Cleaning up also has to cope with the cell that was destroyed from outside.
    source.CleanUp();
}

TEST_F(GridLayoutDataSourceTest, CleanUpDestroysTheCellsAndThePlaces) {
    Populate();
    source.CleanUp();
    EXPECT_TRUE(source.GridLayoutCells().empty());
    // The list of places empties at once, but the children of the anchor are counted after a frame
    // has run.
    scene.engine.RunFrame(0.016f);
    EXPECT_EQ(scene.cellAnchor.GetTransform().ChildCount(), 0);
}

TEST(GridLayoutDataSourceShapeTest, AGridThatIsNotSidewaysShowsNoCells) {
    GridScene scene({1920, 1080});
    scene.grid.SetStartAxis(Platform::Ui::GridLayoutGroup::Axis::Horizontal);
    std::vector<Testing::NumberCellData> entries = GridScene::Entries(10);
    GridLayoutDataSource source(scene.CellTemplate(), GridScene::Pointers(entries),
                                scene.cellAnchor, scene.grid, scene.content, scene.viewport);
    NumberCell::made = 0;
    source.PopulateCellGrid();
    EXPECT_EQ(source.GridLayoutCells().size(), std::size_t(10));
    EXPECT_TRUE(source.CurrentVisibleCells().empty());
    // Both ends of the range read 0, the same as when cell 0 alone is visible; the empty list
    // above is what tells the two apart.
    EXPECT_EQ(source.FirstVisibleCell(), 0);
    EXPECT_EQ(source.LastVisibleCell(), 0);
    EXPECT_EQ(NumberCell::made, 0);
}

TEST(GridLayoutDataSourceShapeTest, ATemplateWithoutAGridCellIsAnError) {
    GridScene scene({1920, 1080});
    std::vector<Testing::NumberCellData> entries = GridScene::Entries(3);
    auto plain = std::make_shared<Platform::Template>("Plain", nlohmann::json{{"name", "Plain"}});
    GridLayoutDataSource source(plain, GridScene::Pointers(entries), scene.cellAnchor, scene.grid,
                                scene.content, scene.viewport);
    // Construction accepts the template; the error comes when the places are filled, so there must
    // be at least one entry.
    EXPECT_THROW(source.PopulateCellGrid(), std::logic_error);
}

}  // namespace
}  // namespace ZivGames

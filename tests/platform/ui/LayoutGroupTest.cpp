/*
 * Checks where grid, row and column groups put their children, and that a grid and a scroll view
 * can be read from a JSON template. A layout test adds a group and then its children, sets the
 * group's properties, and either applies the layout directly or runs an engine frame. The results
 * are read back as screen rectangles and turned into distances from the group's top-left corner,
 * so the group's own position drops out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LinearLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTree.h"

namespace Platform::Ui {
namespace {

// A child's place in its group: its corner from the group's top-left corner, x right and y
// down, and its size.
struct Placed {
    glm::vec2 fromTopLeft;
    glm::vec2 size;
};

class LayoutGroupTest : public ::testing::Test {
protected:
    // Remembers the group for AddChild and PlaceOf, so it must be called before either.
    template <class Group>
    Group& AddGroup(const glm::vec2& size) {
        RectTransform& rect = UiTree::AddRect(engine, "Group", canvas, {20, 30}, size);
        _group = &rect;
        return rect.Object().AddComponent<Group>();
    }

    RectTransform& AddChild(const glm::vec2& size = {10, 10}) {
        // The start position is far from the places the tests expect, so a child the layout skips
        // is easy to tell.
        RectTransform& child = UiTree::AddRect(engine, "Child", *_group, {500, 500}, size);
        _children.push_back(&child);
        return child;
    }

    // Screen y grows upwards, so the distance down is the group's top edge minus the child's. With
    // the group's top at 330 and the child's at 327 it is 3.
    Placed PlaceOf(int child) const {
        const Rect group = _group->ScreenRect();
        const Rect rect = _children[child]->ScreenRect();
        return {{rect.min.x - group.min.x, group.max.y - rect.max.y}, rect.Size()};
    }

    // Places are given in the order the children were added. The counts are asserted first because
    // the loop indexes the children by the expected list, and the tolerance leaves room for thirds
    // such as 143.333.
    void ExpectPlaces(const std::vector<Placed>& expected) const {
        ASSERT_EQ(expected.size(), _children.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "child " << i);
            const Placed place = PlaceOf(static_cast<int>(i));
            EXPECT_NEAR(place.fromTopLeft.x, expected[i].fromTopLeft.x, 0.01f);
            EXPECT_NEAR(place.fromTopLeft.y, expected[i].fromTopLeft.y, 0.01f);
            EXPECT_NEAR(place.size.x, expected[i].size.x, 0.01f);
            EXPECT_NEAR(place.size.y, expected[i].size.y, 0.01f);
        }
    }

    Engine engine;
    Canvas& canvas = UiTree::AddCanvas(engine, "Canvas");

private:
    RectTransform* _group = nullptr;
    std::vector<RectTransform*> _children;
};

// Two rows filled column by column, as the catalogue's grid is.
GridLayoutGroup& MakeTwoRowGrid(GridLayoutGroup& grid) {
    // The padding is left, right, top, bottom. A step is 60 across and 45 down, so columns start
    // at 7, 67 and 127, and rows at 3 and 48.
    grid.SetCellSize({50, 40});
    grid.SetSpacing({10, 5});
    grid.SetPadding({7, 0, 3, 0});
    grid.SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
    grid.SetConstraintCount(2);
    grid.SetStartAxis(GridLayoutGroup::Axis::Vertical);
    return grid;
}

TEST_F(LayoutGroupTest, AGridWithFixedRowsFillsColumnByColumnFromItsCorner) {
    GridLayoutGroup& grid = MakeTwoRowGrid(AddGroup<GridLayoutGroup>({400, 300}));
    for (int i = 0; i < 5; ++i) {
        AddChild();
    }
    // The inactive child is the last one, index 5, and takes no cell.
    AddChild().Object().SetActive(false);
    grid.ApplyLayout();
    const glm::vec2 cell{50, 40};
    EXPECT_EQ(PlaceOf(5).fromTopLeft.x, 500) << "an inactive child stays where it was";
    const std::vector<Placed> upperLeft{
        {{7, 3}, cell}, {{7, 48}, cell}, {{67, 3}, cell}, {{67, 48}, cell}, {{127, 3}, cell}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "upper left, child " << i);
        EXPECT_EQ(PlaceOf(i).fromTopLeft, upperLeft[i].fromTopLeft);
        EXPECT_EQ(PlaceOf(i).size, cell);
    }

    // 3 columns of 170 by 2 rows of 85 leave 223 and 212 beside the padding.
    grid.SetChildAlignment(TextAnchor::MiddleCenter);
    // From the lower right the first child takes the last column and the last row. Half of what is
    // left, 111.5 and 106, plus the padding puts the block at 118.5, 109. Two steps across and one
    // down add 120 and 45, which gives 238.5, 154.
    grid.SetStartCorner(GridLayoutGroup::Corner::LowerRight);
    grid.ApplyLayout();
    const std::vector<glm::vec2> centred{
        {238.5f, 154}, {238.5f, 109}, {178.5f, 154}, {178.5f, 109}, {118.5f, 154}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "middle centre from the lower right, child " << i);
        EXPECT_EQ(PlaceOf(i).fromTopLeft, centred[i]);
    }
}

TEST_F(LayoutGroupTest, AFlexibleGridFitsAsManyColumnsAsTheWidthHolds) {
    GridLayoutGroup& grid = AddGroup<GridLayoutGroup>({400, 300});
    grid.SetCellSize({50, 40});
    grid.SetSpacing({10, 5});
    // One spacing is added to the width before the division, as the last column has no gap after
    // it. Six columns need 350 of the 393, and seven would need 410.
    grid.SetPadding({7, 0, 0, 0});
    for (int i = 0; i < 8; ++i) {
        AddChild();
    }
    grid.ApplyLayout();
    // (393 + 10) / 60: six columns, then the second row.
    EXPECT_EQ(PlaceOf(5).fromTopLeft, glm::vec2(307, 0));
    EXPECT_EQ(PlaceOf(6).fromTopLeft, glm::vec2(7, 45));
    EXPECT_EQ(PlaceOf(7).fromTopLeft, glm::vec2(67, 45));
}

TEST_F(LayoutGroupTest, AGroupPlacesItsChildrenOnceAFrame) {
    GridLayoutGroup& grid = MakeTwoRowGrid(AddGroup<GridLayoutGroup>({400, 300}));
    AddChild();
    // The layout is not applied by hand here: running a frame has to do it, at first and again
    // after the padding and the children change. The second child then lands one step of 45 below
    // 13, at 58.
    engine.RunFrame(0.016f);
    EXPECT_EQ(PlaceOf(0).fromTopLeft, glm::vec2(7, 3));
    grid.SetPadding({17, 0, 13, 0});
    AddChild();
    engine.RunFrame(0.016f);
    EXPECT_EQ(PlaceOf(0).fromTopLeft, glm::vec2(17, 13));
    EXPECT_EQ(PlaceOf(1).fromTopLeft, glm::vec2(17, 58));
}

TEST_F(LayoutGroupTest, ARowPlacesItsChildrenWithSpacingAlignmentAndExpansion) {
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool controlWidth, controlHeight, expandWidth, expandHeight;
        std::vector<Placed> expected;
    };
    // 400 x 100 with 10 on each side and 5 above and below; children 50, 70 and 30 wide and
    // 20 high; 20 between them: 150 + 40 of 380 leaves 190.
    const Case cases[] = {
        {"own sizes from the upper left",
         TextAnchor::UpperLeft,
         false,
         false,
         false,
         false,
         {{{10, 5}, {50, 20}}, {{80, 5}, {70, 20}}, {{170, 5}, {30, 20}}}},
        {"own sizes in the middle",
         TextAnchor::MiddleCenter,
         false,
         false,
         false,
         false,
         {{{105, 40}, {50, 20}}, {{175, 40}, {70, 20}}, {{265, 40}, {30, 20}}}},
        {"slots expanded, sizes kept",
         TextAnchor::UpperLeft,
         false,
         false,
         true,
         true,
         {{{10, 5}, {50, 20}}, {{143.333f, 5}, {70, 20}}, {{296.667f, 5}, {30, 20}}}},
        {"slots expanded, centred in them",
         TextAnchor::UpperCenter,
         false,
         false,
         true,
         false,
         {{{41.667f, 5}, {50, 20}}, {{175, 5}, {70, 20}}, {{328.333f, 5}, {30, 20}}}},
        {"sizes controlled and expanded",
         TextAnchor::UpperLeft,
         true,
         true,
         true,
         true,
         {{{10, 5}, {113.333f, 90}},
          {{143.333f, 5}, {133.333f, 90}},
          {{296.667f, 5}, {93.333f, 90}}}},
    };
    HorizontalLayoutGroup& row = AddGroup<HorizontalLayoutGroup>({400, 100});
    row.SetPadding({10, 10, 5, 5});
    row.SetSpacing(20);
    RectTransform& a = AddChild({50, 20});
    RectTransform& b = AddChild({70, 20});
    RectTransform& c = AddChild({30, 20});
    // Expansion gives each of the three slots a third of 190, or 63.333: the first is 113.333 wide
    // and the next starts at 10 + 113.333 + 20 = 143.333. A child that keeps its size is aligned
    // within its slot, so centring moves the first by 31.667 to 41.667. A controlled one fills its
    // slot and the 90 of height.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A case that controls the sizes overwrites them, so each case starts by setting them
        // back.
        a.SetSizeDelta({50, 20});
        b.SetSizeDelta({70, 20});
        c.SetSizeDelta({30, 20});
        row.SetChildAlignment(test.alignment);
        row.SetChildControlSize(test.controlWidth, test.controlHeight);
        row.SetChildForceExpand(test.expandWidth, test.expandHeight);
        row.ApplyLayout();
        ExpectPlaces(test.expected);
    }
}

TEST_F(LayoutGroupTest, AColumnPlacesItsChildrenTopToBottom) {
    VerticalLayoutGroup& column = AddGroup<VerticalLayoutGroup>({100, 300});
    column.SetPadding({4, 6, 8, 0});
    column.SetSpacing(10);
    // Without expansion the height left over stays in one piece, and the alignment puts it above
    // the children. The right edge is at 100 - 6 = 94, so children 30 and 50 wide start at 64 and
    // 44.
    column.SetChildForceExpand(false, false);
    column.SetChildAlignment(TextAnchor::LowerRight);
    AddChild({30, 40});
    AddChild({50, 60});
    column.ApplyLayout();
    // 110 of 292 leaves 182 above; right-aligned in 90.
    ExpectPlaces({{{64, 190}, {30, 40}}, {{44, 240}, {50, 60}}});
}

// The catalogue's scene describes its grid and scroll view as data.
TEST(LayoutDataTest, AGridAndAScrollViewReadTheirFieldsFromATemplate) {
    Engine engine;
    // The template names its components by type, so the types must be registered before it is
    // instantiated.
    RegisterUiComponents(engine.Registry());
    const auto view = Template::Parse("View", R"({
        "name": "Viewport", "id": "view",
        "components": [
            {"type": "Platform.Ui.RectTransform"},
            {"type": "Platform.Ui.ScrollRect", "fields": {
                "content": "content", "horizontal": true, "vertical": false,
                "movementType": 2, "elasticity": 0.2, "inertia": false,
                "decelerationRate": 0.5, "scrollSensitivity": 60}}],
        "children": [{"name": "Content", "id": "content", "components": [
            {"type": "Platform.Ui.RectTransform"},
            {"type": "Platform.Ui.GridLayoutGroup", "fields": {
                "padding": {"left": 1, "right": 2, "top": 3, "bottom": 4},
                "childAlignment": 4, "cellSize": [30, 40], "spacing": [5, 6],
                "startCorner": 1, "startAxis": 1, "constraint": 2, "constraintCount": 3}}]}]
    })");
    SceneObject& object = engine.Instantiate(*view);
    const auto* scroll = object.GetComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    const auto* grid = object.GetTransform().GetChild(0)->Object().GetComponent<GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    // The template's field holds the id of a child that comes later in the data. Once
    // instantiated, it must point at the component of the child just made.
    EXPECT_EQ(scroll->Content(),
              object.GetTransform().GetChild(0)->Object().GetComponent<RectTransform>());
    EXPECT_TRUE(scroll->Horizontal());
    EXPECT_FALSE(scroll->Vertical());
    // The template stores enumerations as numbers, here 2 for Clamped, so reordering the
    // enumerators would change what existing data means.
    EXPECT_EQ(scroll->GetMovementType(), ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->Elasticity(), 0.2f);
    EXPECT_FALSE(scroll->Inertia());
    EXPECT_FLOAT_EQ(scroll->DecelerationRate(), 0.5f);
    EXPECT_FLOAT_EQ(scroll->ScrollSensitivity(), 60);
    EXPECT_EQ(grid->Padding().left, 1);
    EXPECT_EQ(grid->Padding().right, 2);
    EXPECT_EQ(grid->Padding().top, 3);
    EXPECT_EQ(grid->Padding().bottom, 4);
    EXPECT_EQ(grid->ChildAlignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(grid->CellSize(), glm::vec2(30, 40));
    EXPECT_EQ(grid->Spacing(), glm::vec2(5, 6));
    EXPECT_EQ(grid->StartCorner(), GridLayoutGroup::Corner::UpperRight);
    EXPECT_EQ(grid->StartAxis(), GridLayoutGroup::Axis::Vertical);
    EXPECT_EQ(grid->GetConstraint(), GridLayoutGroup::Constraint::FixedRowCount);
    EXPECT_EQ(grid->ConstraintCount(), 3);
}

}  // namespace
}  // namespace Platform::Ui

/*
 * Checks how anchors, pivot, position, size, scale and canvas factor turn into rectangles on the
 * screen and around the pivot. The fixture's canvas is the parent from which AddChild builds
 * rectangles, and ExpectRect compares their corners with values worked out by hand. Two further
 * tests stand outside the fixture: one for the factor a CanvasScaler computes, one for setting the
 * same properties from a JSON template.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiTree.h"

namespace Platform::Ui {
namespace {

// Allows for float rounding, and a failure names the edge that is off.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.min.x, expected.min.x);
    EXPECT_FLOAT_EQ(actual.min.y, expected.min.y);
    EXPECT_FLOAT_EQ(actual.max.x, expected.max.x);
    EXPECT_FLOAT_EQ(actual.max.y, expected.max.y);
}

class RectTransformTest : public ::testing::Test {
protected:
    // The parent may be any component, since only its transform is used; this lets a canvas
    // without a rectangle serve as parent.
    RectTransform& AddChild(Component& parent, const glm::vec2& anchorMin,
                            const glm::vec2& anchorMax, const glm::vec2& pivot,
                            const glm::vec2& position, const glm::vec2& size) {
        auto& rect =
            engine.CreateObject("Rect", &parent.GetTransform()).AddComponent<RectTransform>();
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(size);
        return rect;
    }

    Engine engine;
    Canvas& canvas = UiTree::AddCanvas(engine, "Canvas");  // 800 × 600, factor 1
};

TEST_F(RectTransformTest, PlacesRectanglesByAnchorsPivotPositionAndSize) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect screen;
        Rect local;
    };
    // The size is the span between the anchors plus the size delta, and the pivot sits at its
    // share of that span plus the position. For the top strip the width is 800 - 100 = 700 and the
    // height 0 + 80; the pivot lands at x 400 and y 600 - 10 = 590, so the strip spans 50 to 750
    // and 510 to 590. The last rectangle in each row is the same one seen from its pivot.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {{350, 275}, {450, 325}},
         {{-50, -25}, {50, 25}}},
        {"lower left",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {{10, 20}, {110, 70}},
         {{0, 0}, {100, 50}}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {{10, 20}, {790, 580}},
         {{-390, -280}, {390, 280}}},
        {"upper right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-5, -5},
         {50, 50},
         {{745, 545}, {795, 595}},
         {{-50, -50}, {0, 0}}},
        {"top strip",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {-100, 80},
         {{50, 510}, {750, 590}},
         {{-350, -80}, {350, 0}}},
        {"off-centre pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.25f, 0.75f},
         {0, 0},
         {100, 40},
         {{375, 270}, {475, 310}},
         {{-25, -30}, {75, 10}}},
        {"pivot moves with the position",
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {30, 15},
         {20, 10},
         {{420, 15}, {440, 25}},
         {{-10, 0}, {10, 10}}},
    };
    // The children pile up on one canvas; siblings do not affect each other's placement.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RectTransform& rect =
            AddChild(canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(rect.ScreenRect(), c.screen);
        ExpectRect(rect.LocalRect(), c.local);
    }
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform& rect =
        AddChild(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    // Offsets run from an anchor to its corner: the anchor is at 400, 300 and the lower corner at
    // 350, 275.
    EXPECT_EQ(rect.OffsetMin(), glm::vec2(-50, -25));
    EXPECT_EQ(rect.OffsetMax(), glm::vec2(50, 25));

    // The upper corner stays at 450, 325, so the size grows by 10 and 5, and the position shifts
    // to keep the pivot in the middle.
    rect.SetOffsetMin({-60, -30});
    ExpectRect(rect.ScreenRect(), {{340, 270}, {450, 325}});
    EXPECT_EQ(rect.OffsetMin(), glm::vec2(-60, -30));
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(110, 55));

    rect.SetOffsetMax({0, 0});
    ExpectRect(rect.ScreenRect(), {{340, 270}, {400, 300}});
    // The rectangle is now 60 by 30 with its centre at 370, 285, which is 30 and 15 short of the
    // anchor.
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(-30, -15));

    // The odd position and size must leave no trace once both corners are tied to their anchors.
    RectTransform& cover = AddChild(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {7, 3}, {5, 5});
    cover.SetOffsetMin({0, 0});
    cover.SetOffsetMax({0, 0});
    ExpectRect(cover.ScreenRect(), {{0, 0}, {800, 600}});
}

TEST_F(RectTransformTest, NestedRectanglesFollowTheirParentsRectangleAndScale) {
    RectTransform& panel = AddChild(canvas, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
    RectTransform& inset = AddChild(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    inset.SetOffsetMin({5, 5});
    inset.SetOffsetMax({-5, -5});
    // The panel spans 10 to 110 and 20 to 70; the inset stays 5 inside each edge.
    ExpectRect(inset.ScreenRect(), {{15, 25}, {105, 65}});

    RectTransform& grown =
        AddChild(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    grown.GetTransform().SetLocalScale({2, 2, 1});
    // Scaling works around the pivot, here the centre at 400, 300, so the rectangle grows equally
    // to all sides.
    ExpectRect(grown.ScreenRect(), {{300, 250}, {500, 350}});
    RectTransform& badge = AddChild(grown, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {10, 10});
    // It hangs on the grown parent's upper right corner and inherits the scale, so 10 units cover
    // 20 pixels.
    ExpectRect(badge.ScreenRect(), {{500, 350}, {520, 370}});
    // The point lies 10 pixels from the badge's pivot on both axes, which the scale of 2 turns
    // into 5 units.
    EXPECT_EQ(badge.ScreenPointToLocal({510, 360}), glm::vec2(5, 5));

    // Stretched rectangles follow a parent resized afterwards.
    panel.SetSizeDelta({200, 100});
    ExpectRect(inset.ScreenRect(), {{15, 25}, {205, 115}});
}

TEST_F(RectTransformTest, TheRootCanvasCoversTheScreenInCanvasUnits) {
    auto& scaler = canvas.Object().AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({800, 600});
    canvas.SetScreenSize({1600, 1200});
    const RectTransform& rect = *canvas.Object().GetComponent<RectTransform>();
    // The local rectangle is in canvas units, 1600 / 2 by 1200 / 2 around the centre; the screen
    // rectangle is in pixels.
    ExpectRect(rect.LocalRect(), {{-400, -300}, {400, 300}});
    ExpectRect(rect.ScreenRect(), {{0, 0}, {1600, 1200}});

    const RectTransform& child = AddChild(canvas, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
    // Position and size both double, so 10, 20 and 100, 50 become 20, 40 and 200, 100.
    ExpectRect(child.ScreenRect(), {{20, 40}, {220, 140}});

    // A root canvas without a rectangle of its own still gives its children the screen.
    SceneObject& bare = engine.CreateObject("Bare");
    bare.AddComponent<Canvas>().SetScreenSize({800, 600});
    const RectTransform& centred = AddChild(*bare.GetComponent<Canvas>(), {0.5f, 0.5f},
                                            {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    ExpectRect(centred.ScreenRect(), {{350, 275}, {450, 325}});

    // A canvas inside another is an ordinary rectangle of it.
    SceneObject& inner = child.Object();
    inner.AddComponent<Canvas>();
    EXPECT_FALSE(inner.GetComponent<Canvas>()->IsRoot());
    // The inner canvas adds no factor or placement of its own, so the rectangle stays as it was.
    ExpectRect(child.ScreenRect(), {{20, 40}, {220, 140}});
}

TEST(CanvasScalerTest, MixesTheWidthAndHeightRatiosOnALogScale) {
    struct Case {
        glm::vec2 screen;
        float match;
        float factor;
    };
    // The exponents of the two ratios are mixed, not the ratios. At 1600 by 2400 the ratios are 2
    // and 4, and halfway between the exponents 1 and 2 lies 1.5, so the factor is about 2.83, not
    // 3. At 400 by 1200 a match of 0.25 gives -1 * 0.75 + 1 * 0.25 = -0.5. A match outside 0 to 1
    // acts like the nearer end, as the last two rows show.
    const Case cases[] = {
        {{800, 600}, 0, 1},
        {{1600, 600}, 0, 2},
        {{1600, 600}, 1, 1},
        {{1600, 600}, 0.5f, 1.41421356f},
        {{1600, 2400}, 0.5f, 2.82842712f},
        {{400, 1200}, 0.25f, 0.70710678f},
        {{1600, 600}, 2, 1},
        {{1600, 600}, -1, 2},
    };
    Engine engine;
    // No canvas is needed, because the screen size is passed in.
    auto& scaler = engine.CreateObject("Canvas").AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({800, 600});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ScaleFactor(c.screen), c.factor, 1e-5f);
    }
}

TEST(UiComponentsTest, TemplatesSetTheFieldsOfTheInterfaceComponents) {
    Engine engine;
    // The template names its components by strings, so the registry must know them before the
    // instance is built.
    RegisterUiComponents(engine.Registry());
    const auto hud = Template::Parse("Hud", R"({
        "name": "Hud",
        "components": [
            {"type": "Platform.Ui.RectTransform"},
            {"type": "Platform.Ui.Canvas", "fields": {"sortingOrder": 5}},
            {"type": "Platform.Ui.CanvasScaler", "fields": {
                "referenceResolution": [1920, 1080], "matchWidthOrHeight": 1}}],
        "children": [{"name": "Bar", "components": [
            {"type": "Platform.Ui.RectTransform", "fields": {
                "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                "anchoredPosition": [0, -10], "sizeDelta": [-100, 80]}},
            {"type": "Platform.Ui.Image", "fields": {"color": [1, 0, 0, 0.5]}}]}]
    })");
    SceneObject& instance = engine.Instantiate(*hud);
    auto* canvas = instance.GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingOrder(), 5);
    canvas->SetScreenSize({960, 540});
    // Both ratios are 0.5 at this size, so the match has no influence here.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    const auto* bar = instance.GetTransform().Find("Bar")->Object().GetComponent<RectTransform>();
    ASSERT_NE(bar, nullptr);
    // In units the canvas is 1920 by 1080. The bar is 1920 - 100 = 1820 wide, from 50 to 1870, and
    // reaches from 990 up to 1070; the factor halves all four.
    ExpectRect(bar->ScreenRect(), {{25, 495}, {935, 535}});
    EXPECT_EQ(bar->Object().GetComponent<Image>()->Color(), glm::vec4(1, 0, 0, 0.5f));
}

}  // namespace
}  // namespace Platform::Ui

/*
 * Checks the list of quads that UiSystem builds from the canvases: their order, rectangles,
 * texture coordinates and colours. Each test sets up a tree, calls BuildDrawList and reads the
 * quads by position, so the drawing order is also what ties a quad to its element. Changes to
 * groups, pointers or text show in the next list built, and pointer changes need an Update before
 * it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"

namespace Platform::Ui {
namespace {

glm::vec4 Grey(float level) {
    return {level, level, level, 1};
}

// The red channel serves as a label for each quad. The levels can be compared exactly because
// untinted colours pass through unchanged.
std::vector<float> Levels(const UiDrawList& list) {
    std::vector<float> levels;
    for (const UiQuad& quad : list) {
        levels.push_back(quad.color.r);
    }
    return levels;
}

class DrawListTest : public ::testing::Test {
protected:
    Engine engine;
    UiSystem ui{engine};
};

TEST_F(DrawListTest, DrawsCanvasesBySortingOrderAndEachTreeDepthFirst) {
    // The image names give the expected order. Top is created first but has the higher sorting
    // order, so its image comes last; Bottom and Later tie at 0 and go by creation. Within Bottom,
    // the child of the first image comes before that image's next sibling.
    Canvas& top = UiTree::AddCanvas(engine, "Top", 1);
    UiTree::AddImage(engine, "5", top, {0, 0}, {10, 10}, Grey(0.5f));
    Canvas& bottom = UiTree::AddCanvas(engine, "Bottom", 0);
    Image& first = UiTree::AddImage(engine, "1", bottom, {0, 0}, {10, 10}, Grey(0.1f));
    UiTree::AddImage(engine, "2", first, {0, 0}, {10, 10}, Grey(0.2f));
    UiTree::AddImage(engine, "3", bottom, {0, 0}, {10, 10}, Grey(0.3f));
    Image& hidden = UiTree::AddImage(engine, "hidden", bottom, {0, 0}, {10, 10}, Grey(0.9f));
    hidden.Object().SetActive(false);
    UiTree::AddImage(engine, "disabled", bottom, {0, 0}, {10, 10}, Grey(0.8f)).SetEnabled(false);
    Canvas& later = UiTree::AddCanvas(engine, "Later", 0);
    UiTree::AddImage(engine, "4", later, {0, 0}, {10, 10}, Grey(0.4f));

    EXPECT_EQ(Levels(ui.BuildDrawList()), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f}));
}

TEST_F(DrawListTest, QuadsCarryScreenRectanglesSpritesAndTheGroupsAlpha) {
    ui.SetScreenSize({1600, 1200});
    Canvas& canvas = UiTree::AddCanvas(engine, "Canvas");
    // 1600 by 1200 pixels over 800 by 600 units gives a factor of 2 on both axes.
    canvas.Object().AddComponent<CanvasScaler>().SetReferenceResolution({800, 600});
    RectTransform& outer = UiTree::AddRect(engine, "Outer", canvas, {0, 0}, {400, 400});
    auto& outerGroup = outer.Object().AddComponent<CanvasGroup>();
    outerGroup.SetAlpha(0.5f);
    RectTransform& inner = UiTree::AddRect(engine, "Inner", outer, {0, 0}, {400, 400});
    inner.Object().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Image& icon = UiTree::AddImage(engine, "Icon", inner, {10, 20}, {30, 40}, {1, 0, 0, 0.8f});
    // The pixels stay zero, since just the texture's size matters for the coordinates.
    auto texture =
        std::make_shared<Texture>("Icons", 64, 32, std::vector<std::uint8_t>(64 * 32 * 4));
    icon.SetSprite(std::make_shared<Sprite>("Star", texture, Rect{{16, 8}, {32, 24}}));
    UiTree::AddImage(engine, "Plain", outer, {0, 0}, {5, 5});

    UiDrawList list = ui.BuildDrawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].texture, texture);
    // Position 10, 20 and size 30, 40 span 10 to 40 and 20 to 60 in units, doubled on the screen.
    EXPECT_EQ(list[0].rect, (Rect{{20, 40}, {80, 120}}));
    // The sprite's corners divided by the texture's size: 16/64 and 8/32, then 32/64 and 24/32.
    EXPECT_EQ(list[0].uv, (Rect{{0.25f, 0.25f}, {0.5f, 0.75f}}));
    // Alphas multiply down the tree: 0.8 of the image times 0.5 for each of the two groups.
    EXPECT_EQ(list[0].color, glm::vec4(1, 0, 0, 0.2f));
    EXPECT_EQ(list[1].texture, nullptr);
    EXPECT_EQ(list[1].uv, (Rect{{0, 0}, {1, 1}}));
    // Plain sits in the outer group alone, so it is halved once.
    EXPECT_EQ(list[1].color, glm::vec4(1, 1, 1, 0.5f));

    outerGroup.SetEnabled(false);
    // A disabled group no longer dims anything under it.
    EXPECT_EQ(ui.BuildDrawList()[1].color.a, 1);
    outerGroup.SetEnabled(true);
    outerGroup.SetAlpha(0);
    // At alpha 0 the quads are left out altogether, not listed as transparent ones.
    EXPECT_TRUE(ui.BuildDrawList().empty());
}

TEST_F(DrawListTest, APressedButtonTintsItsGraphic) {
    Canvas& canvas = UiTree::AddCanvas(engine, "Canvas");
    Image& image = UiTree::AddImage(engine, "Button", canvas, {0, 0}, {100, 100}, {1, 1, 1, 1});
    image.Object().AddComponent<Button>();
    ui.Pointers().Set(PointerInput::MouseId, {50, 50}, true);
    ui.Update();
    // The tint multiplies the image's colour; with white the result is the pressed tint itself,
    // and the release brings back plain white.
    EXPECT_EQ(ui.BuildDrawList()[0].color, glm::vec4(0.78f, 0.78f, 0.78f, 1));
    ui.Pointers().Set(PointerInput::MouseId, {50, 50}, false);
    ui.Update();
    EXPECT_EQ(ui.BuildDrawList()[0].color, glm::vec4(1));
}

TEST_F(DrawListTest, TextDrawsItsGlyphsFromTheAtlasAtItsSizeOnTheScreen) {
    ui.SetScreenSize({1600, 1200});
    Canvas& canvas = UiTree::AddCanvas(engine, "Canvas");
    canvas.Object().AddComponent<CanvasScaler>().SetReferenceResolution({800, 600});
    RectTransform& label = UiTree::AddRect(engine, "Label", canvas, {10, 10}, {200, 50});
    auto& text = label.Object().AddComponent<Text>();
    text.SetText("Ok!");
    text.SetFontSize(12);
    text.SetColor({0, 0, 1, 1});
    text.SetAlignment(TextAnchor::MiddleCenter);

    const UiDrawList list = ui.BuildDrawList();
    ASSERT_EQ(list.size(), 3u);
    Font& font = *Font::Default();
    const char32_t codes[] = {U'O', U'k', U'!'};
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        // The glyphs are made at the size they have on the screen, 24 pixels, so the canvas factor
        // picks the atlas.
        EXPECT_EQ(list[i].texture, font.Atlas(24).GetTexture()) << "12 units at factor 2";
        EXPECT_EQ(list[i].rect.Size(), glm::vec2(font.GetGlyph(codes[i], 24).size));
        EXPECT_EQ(list[i].color, glm::vec4(0, 0, 1, 1));
        // The label's rectangle in pixels: 10 to 210 and 10 to 60 units, doubled. Only the centres
        // are tested, so a glyph's box may reach past the edge.
        EXPECT_TRUE((Rect{{20, 20}, {420, 120}}.Contains(list[i].rect.Center())));
    }
    // The letters run from left to right, with room for an overlap of less than one pixel.
    EXPECT_LT(list[0].rect.max.x, list[1].rect.min.x + 1);

    // Another text at the same size grows the atlas; this one's coordinates follow.
    RectTransform& other = UiTree::AddRect(engine, "Other", canvas, {0, 100}, {800, 100});
    other.Object().AddComponent<Text>().SetText(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz");
    other.Object().GetComponent<Text>()->SetFontSize(12);
    // Built for its effect on the atlas, which takes in the other text's letters; the layout below
    // then reads its coordinates from the grown atlas.
    ui.BuildDrawList();
    const TextLayout fresh =
        TextLayout::Build(font, "Ok!", 24, label.ScreenRect(), TextAnchor::MiddleCenter);
    const UiDrawList again = ui.BuildDrawList();
    // Label was created before Other, so its glyphs open the list and share their index with the
    // fresh layout.
    for (std::size_t i = 0; i < fresh.glyphs.size(); ++i) {
        EXPECT_EQ(again[i].uv, fresh.glyphs[i].uv);
    }
    EXPECT_EQ(again[0].texture, font.Atlas(24).GetTexture());

    text.SetText("Ok");
    // Twice 26 letters make 52; the space between the alphabets gives no quad.
    EXPECT_EQ(ui.BuildDrawList().size(), 2u + 52u) << "its own two glyphs and the other's";
}

}  // namespace
}  // namespace Platform::Ui

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GlTestContext.h"
#include "GlTestScene.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/UiRenderer.h"

namespace Platform::GL {
namespace {

constexpr int Width = 64;
constexpr int Height = 48;

const Color32 Grey{100, 100, 100, 255};

// Two by two texels: red, green on the top row, blue, white below.
std::shared_ptr<const Texture> Checker(const std::string& name = "Checker") {
    return std::make_shared<Texture>(name, 2, 2,
                                     std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255,  //
                                                               0, 0, 255, 255, 255, 255, 255, 255});
}

Ui::UiQuad Quad(Ui::Rect rect, glm::vec4 color, std::shared_ptr<const Texture> texture = nullptr) {
    Ui::UiQuad quad;
    quad.rect = rect;
    quad.color = color;
    quad.texture = std::move(texture);
    return quad;
}

// The pixel at x and y counted up from the bottom, as the interface counts.
Color32 At(const Image& image, int x, int y) {
    return PixelAt(image, x, Height - 1 - y);
}

// Draws over a grey target.
class UiRendererTest : public testing::Test {
protected:
    Image Draw(const Ui::UiDrawList& quads) {
        _target.Bind();
        glClearColor(Grey.r / 255.0f, Grey.g / 255.0f, Grey.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        _ui.Draw(quads, _target);
        return _target.ReadImage();
    }

    EglContext& _context = TestContext();
    FrameTarget _target{Width, Height};
    UiRenderer _ui;
};

TEST_F(UiRendererTest, QuadsCoverTheirPixelRectanglesBackToFrontBlendedByAlpha) {
    const Image image = Draw({
        Quad({{10, 20}, {30, 30}}, {1, 0, 0, 1}),
        Quad({{20, 20}, {40, 30}}, {0, 0, 1, 0.5f}),  // over the red one's right half
    });
    struct Case {
        int x, y;
        Color32 expected;
    };
    const Case cases[] = {
        {10, 20, {255, 0, 0, 255}},    // first pixel of the red quad
        {19, 29, {255, 0, 0, 255}},    // last one before the blue one
        {9, 25, Grey},                 // left of it
        {15, 19, Grey},                // below it
        {15, 30, Grey},                // above it
        {25, 25, {128, 0, 128, 255}},  // blue over red
        {39, 29, {50, 50, 178, 255}},  // blue over grey
        {40, 25, Grey},                // right of the blue quad
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", y " << c.y);
        EXPECT_TRUE(Near(At(image, c.x, c.y), c.expected));
    }
    EXPECT_EQ(_ui.DrawCalls(), 1);
}

TEST_F(UiRendererTest, TexturesAreSampledByTheQuadsCoordinatesAndTintedByTheirColour) {
    const auto checker = Checker();
    const Image image = Draw({
        Quad({{0, 0}, {20, 20}}, glm::vec4(1), checker),
        // The lower-right texel alone, at half brightness.
        Ui::UiQuad{
            checker, {{30, 0}, {40, 10}}, {{0.5f, 0.0f}, {1.0f, 0.5f}}, {0.5f, 0.5f, 0.5f, 1}},
    });
    EXPECT_TRUE(Near(At(image, 2, 17), {255, 0, 0, 255})) << "top left";
    EXPECT_TRUE(Near(At(image, 17, 17), {0, 255, 0, 255})) << "top right";
    EXPECT_TRUE(Near(At(image, 2, 2), {0, 0, 255, 255})) << "bottom left";
    EXPECT_TRUE(Near(At(image, 17, 2), {255, 255, 255, 255})) << "bottom right";
    EXPECT_TRUE(Near(At(image, 35, 5), {128, 128, 128, 255}));
}

TEST_F(UiRendererTest, QuadsShareADrawCallWhileTheirTextureRepeats) {
    const auto checker = Checker();
    const auto other = Checker("Other");
    const Ui::Rect somewhere{{0, 0}, {4, 4}};
    struct Case {
        const char* order;
        std::vector<std::shared_ptr<const Texture>> textures;
        int drawCalls;
    };
    const Case cases[] = {
        {"one texture", {checker, checker, checker}, 1},
        {"plain ones together", {nullptr, nullptr}, 1},
        {"a plain one between", {checker, nullptr, checker}, 3},
        {"two textures in turn", {checker, other, checker, other}, 4},
        {"two textures in runs", {checker, checker, other, other}, 2},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        Ui::UiDrawList quads;
        for (const auto& texture : c.textures) {
            quads.push_back(Quad(somewhere, glm::vec4(1), texture));
        }
        Draw(quads);
        EXPECT_EQ(_ui.DrawCalls(), c.drawCalls);
    }
}

// A glyph atlas hands out a new texture whenever it grows: the new picture must show.
TEST_F(UiRendererTest, ANewTextureShowsItsOwnPictureEvenUnderTheSameName) {
    const Ui::Rect whole{{0, 0}, {Width, Height}};
    auto first =
        std::make_shared<Texture>("Atlas", 1, 1, std::vector<std::uint8_t>{255, 0, 0, 255});
    EXPECT_TRUE(Near(At(Draw({Quad(whole, glm::vec4(1), first)}), 5, 5), {255, 0, 0, 255}));
    first.reset();
    auto second =
        std::make_shared<Texture>("Atlas", 1, 1, std::vector<std::uint8_t>{0, 255, 0, 255});
    EXPECT_TRUE(Near(At(Draw({Quad(whole, glm::vec4(1), second)}), 5, 5), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace Platform::GL

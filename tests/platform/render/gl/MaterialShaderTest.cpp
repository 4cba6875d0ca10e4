/*
 * Draws boxes with the named shaders and compares the pixel in the middle of the picture with a
 * colour worked out by hand. AddBox puts a textured box ahead of the camera and lists it in
 * _drawn; MiddlePixel hands that list straight to the Renderer, so no engine frame is run.
 * Material changes therefore show at the next MiddlePixel call, and clearing _drawn takes boxes
 * out of the picture although their objects stay in the engine.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "GlTestContext.h"
#include "GlTestScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/Renderer.h"

namespace Platform::GL {
namespace {

constexpr int Width = 160;
constexpr int Height = 120;
const Color32 Sky{51, 102, 204, 255};

// The camera at the origin looking along +z at boxes that fill the middle of its view.
class MaterialShaderTest : public testing::Test {
protected:
    MaterialShaderTest() {
        ShaderGlobals::Reset();
        RenderSettings::Reset();
        _camera = &_engine.CreateObject("Eye").AddComponent<Camera>();
        _camera->SetBackgroundColor({0.2f, 0.4f, 0.8f, 1.0f});
        _camera->SetFarClipPlane(100);
    }
    // The static settings are reset on the way out as well, so that later tests in the process do
    // not inherit them.
    ~MaterialShaderTest() override {
        ShaderGlobals::Reset();
        RenderSettings::Reset();
    }

    // A box of the atlas's corner tile, 2 wide and high, `distance` ahead.
    MeshRenderer& AddBox(const std::string& shader, float distance) {
        SceneObject& object = _engine.CreateObject(shader);
        object.GetTransform().SetPosition({0, 0, distance});
        auto& renderer = object.AddComponent<MeshRenderer>();
        const BoxMesh::Box box{glm::vec3(0.0f), glm::vec3(2.0f, 2.0f, 0.1f), glm::vec2(0.0f)};
        BoxMesh::Build(std::span(&box, 1), BoxMesh::DefaultTileSize, renderer.GetMesh());
        renderer.GetMaterial()->SetShaderName(shader);
        renderer.GetMaterial()->SetTexture("_MainTex", "BlockAtlas");
        _drawn.push_back(&renderer);
        return renderer;
    }

    Color32 MiddlePixel() {
        std::vector<DrawItem> items;
        for (MeshRenderer* renderer : _drawn) {
            items.push_back(Renderer::ItemOf(*renderer));
        }
        _renderer.Render(*_camera, items, _target);
        // Only the colour shows on the screen, not the target's alpha.
        Color32 seen = PixelAt(_target.ReadImage(), Width / 2, Height / 2);
        seen.a = 255;
        return seen;
    }

    EglContext& _context = TestContext();
    Engine _engine;
    Camera* _camera = nullptr;
    // Pointers to components that belong to objects of _engine; this list only chooses what is
    // drawn.
    std::vector<MeshRenderer*> _drawn;
    std::shared_ptr<Texture> _atlas = TileAtlas();
    // Texture names are looked up through this function, which reads _atlas. Any name but
    // "BlockAtlas" yields null.
    Renderer _renderer{
        [this](std::string_view name) { return name == "BlockAtlas" ? _atlas : nullptr; }};
    FrameTarget _target{Width, Height};
};

// The marker at distance 3 lies in front of the green box at 6 and is blended by its alpha.
// Half-faded red gives 0.5 x (255, 0, 0) + 0.5 x (0, 230, 0), about (128, 115, 0). An alpha below
// zero must act as 0, not push the result past the green.
TEST_F(MaterialShaderTest, HighlightDrawsItsMainColourWithItsAlphaOverWhatIsBehind) {
    AddBox("Model", 6.0f).GetMaterial()->SetColor("_Color", {0, 1, 0, 1});
    Material& marker = *AddBox("Highlight", 3.0f).GetMaterial();
    struct Case {
        const char* name;
        glm::vec4 color;
        Color32 seen;
    };
    // The green behind is the corner tile's (20, 230, 200) times (0, 1, 0).
    const Case cases[] = {
        {"white", {1, 1, 1, 1}, {255, 255, 255, 255}},
        {"red", {1, 0, 0, 1}, {255, 0, 0, 255}},
        {"red half faded", {1, 0, 0, 0.5f}, {128, 115, 0, 255}},
        {"faded out", {1, 0, 0, 0}, {0, 230, 0, 255}},
        {"below zero", {1, 1, 1, -0.05f}, {0, 230, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        marker.SetColor("_MainColor", c.color);
        EXPECT_TRUE(Near(MiddlePixel(), c.seen));
    }
}

// The texture coordinate is multiplied by the first two numbers and moved by the last two. The
// mesh's own tile spans 0 to 0.125 both ways, so the halved case lands between 0.5 and 0.5625,
// inside column 4 of row 3: tile 3 x 8 + 4 = 28.
TEST_F(MaterialShaderTest, ModelShadersShowTheTileThatTheTextureScaleAndOffsetPick) {
    struct Case {
        const char* name;
        std::optional<glm::vec4> scaleOffset;
        int tile;
    };
    // Tile n has its lower-left corner at (0.125 (n mod 8), 0.875 - 0.125 (n div 8)).
    const Case cases[] = {
        {"none set: the mesh's own corner tile", std::nullopt, 56},
        {"moved to tile 3", glm::vec4(1, 1, 0.375f, 0.875f), 3},
        {"moved to tile 8", glm::vec4(1, 1, 0.0f, 0.75f), 8},
        {"halved and moved", glm::vec4(0.5f, 0.5f, 0.5f, 0.5f), 28},
    };
    for (const char* shader : {"Model", "ModelCutout", "ModelTransparent"}) {
        MeshRenderer& box = AddBox(shader, 3.0f);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << shader << ": " << c.name);
            // The box is shared by the cases and a value once set stays set, so the case without
            // one has to come first.
            if (c.scaleOffset) {
                box.GetMaterial()->SetColor("_MainTex_ST", *c.scaleOffset);
            }
            EXPECT_TRUE(Near(MiddlePixel(), TileColor(c.tile)));
        }
        // The next shader's box stands in the same place, so this one must leave the picture.
        _drawn.clear();
    }
}

// Each box is drawn alone against the sky. "Model" ignores the alpha, and the cutout at alpha 0
// leaves the sky visible. The transparent model at 0.5 averages tile 56, (20, 230, 200), with the
// sky (51, 102, 204), which gives (35.5, 166, 202).
TEST_F(MaterialShaderTest, ModelColourAlphaHidesACutoutAndBlendsATransparentModel) {
    struct Case {
        const char* shader;
        float alpha;
        Color32 seen;
    };
    const Color32 corner = TileColor(56);
    const Case cases[] = {
        {"Model", 0.0f, corner},
        {"ModelCutout", 1.0f, corner},
        {"ModelCutout", 0.0f, Sky},
        {"ModelTransparent", 0.5f, {36, 166, 202, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shader << " at alpha " << c.alpha);
        _drawn.clear();
        AddBox(c.shader, 3.0f).GetMaterial()->SetColor("_Color", {1, 1, 1, c.alpha});
        EXPECT_TRUE(Near(MiddlePixel(), c.seen));
    }
}

}  // namespace
}  // namespace Platform::GL

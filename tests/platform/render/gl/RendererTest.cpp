/*
 * Draws small scenes with the GL renderer into an off-screen target and checks single pixels and
 * counters. Most geometry is flat squares under a one-colour atlas, so an expected pixel can be
 * worked out by hand from texture colour, vertex light and material values. A test adjusts the
 * camera, keywords or materials of the fixture, hands a list of draw items to the renderer and
 * reads the picture back. Shader globals and render settings are static, so the fixture clears
 * them before and after each test.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "GlTestContext.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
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

// A flat square at height y from (x0, z0) to (x1, z1), lit by `light` (the red byte), its edge
// coordinates touching every edge.
void AddSquare(Mesh& mesh, float x0, float z0, float x1, float z1, float y, std::uint8_t light) {
    // The setters take whole arrays, so the mesh's present contents are copied out first and set
    // again with the new square at their end.
    std::vector<glm::vec3> vertices(mesh.Vertices().begin(), mesh.Vertices().end());
    std::vector<Color32> colors(mesh.Colors().begin(), mesh.Colors().end());
    std::vector<glm::vec2> uv0(mesh.UVs(0).begin(), mesh.UVs(0).end());
    std::vector<glm::vec2> uv1(mesh.UVs(1).begin(), mesh.UVs(1).end());
    // The new square's indices start after the vertices already there: a second square gets base 4
    // and the triangles 4, 5, 6 and 4, 6, 7.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const glm::vec2 corner :
         {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}) {
        // A component of 1 picks the second bound, so the corners run (x0, z0), (x0, z1), (x1,
        // z1), (x1, z0). With x0 < x1 and z0 < z1 this winding makes the upper side the front,
        // which the ground tests with VoxelOpaque rely on.
        vertices.emplace_back(corner.x ? x1 : x0, y, corner.y ? z1 : z0);
        colors.push_back({light, light, light, 255});
        uv0.push_back(corner * 0.5f);
        uv1.push_back(corner);
    }
    std::vector<std::uint32_t> triangles;
    // A fresh mesh has no submesh 0 to read triangles from.
    if (mesh.SubMeshCount() > 0) {
        triangles.assign(mesh.Triangles(0).begin(), mesh.Triangles(0).end());
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        triangles.push_back(base + i);
    }
    mesh.SetVertices(vertices);
    mesh.SetColors(colors);
    mesh.SetUVs(0, uv0);
    mesh.SetUVs(1, uv1);
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(0, triangles);
}

// An atlas of one colour: green below an alpha-cut top half when `cutTop`.
std::shared_ptr<Texture> Atlas(Color32 color) {
    std::vector<std::uint8_t> pixels;
    // The 16 texels of the 4 × 4 texture get the same four bytes, alpha included, so the sampled
    // colour does not depend on the texture coordinates.
    for (int i = 0; i < 16; ++i) {
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    }
    return std::make_shared<Texture>("BlockAtlas", 4, 4, std::move(pixels));
}

Color32 PixelAt(const Image& image, int x, int y) {
    // Four bytes a pixel and no padding between rows, with row 0 at the top of the picture. In a
    // picture 160 wide, pixel (80, 2) starts at byte (2 * 160 + 80) * 4 = 1600.
    const std::uint8_t* p = &image.Pixels[(std::size_t(y) * image.Width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Alpha is not compared. The tolerance, in steps of a byte, takes up rounding in shading and
// blending.
void ExpectNear(Color32 actual, Color32 expected, int tolerance = 2) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

class RendererTest : public testing::Test {
protected:
    RendererTest() {
        ShaderGlobals::Reset();
        RenderSettings::Reset();
        _camera = &_engine.CreateObject("Eye").AddComponent<Camera>();
        _camera->SetBackgroundColor({0.2f, 0.4f, 0.8f, 1.0f});
        _camera->SetFarClipPlane(100);
        // Standing 2 units above a plain, looking 20 degrees down.
        _camera->GetTransform().SetPosition({0, 2, 0});
        _camera->GetTransform().SetRotation(EulerRotation({20, 0, 0}));
    }
    ~RendererTest() override {
        ShaderGlobals::Reset();
        RenderSettings::Reset();
    }

    Image Draw(std::span<const DrawItem> items) {
        _renderer.Render(*_camera, items, _target);
        return _target.ReadImage();
    }

    // One string serves as the material's name and as its shader's name. Each call makes a new
    // material, so a test can change its values without touching another's.
    std::shared_ptr<Material> Voxel(std::string shader) {
        auto material = std::make_shared<Material>(shader, shader);
        material->SetTexture("_MainTex", "BlockAtlas");
        return material;
    }

    EglContext& _context = TestContext();  // before the GPU resources below
    Engine _engine;
    Camera* _camera = nullptr;
    std::shared_ptr<Texture> _atlas = Atlas({200, 100, 50, 255});
    // Called when a texture is needed and reads `_atlas` through `this`, so the atlas must be
    // declared first and outlive the renderer.
    Renderer _renderer{
        [this](std::string_view name) { return name == "BlockAtlas" ? _atlas : nullptr; }};
    FrameTarget _target{Width, Height};
};

TEST_F(RendererTest, SkyAboveTheHorizonTerrainBelowItLightFromTheVertexColour) {
    Mesh ground;
    AddSquare(ground, -50, 0, 0, 60, 0, 255);  // left half fully lit
    AddSquare(ground, 0, 0, 50, 60, 0, 102);   // right half at 0.4
    const std::shared_ptr<Material> materials[] = {Voxel("VoxelOpaque")};
    const DrawItem items[] = {{&ground, materials}};
    const Image image = Draw(items);

    ASSERT_EQ(image.Width, Width);
    ASSERT_EQ(image.Height, Height);
    // Row 2 looks above the horizon and shows the background: (0.2, 0.4, 0.8) times 255.
    ExpectNear(PixelAt(image, 80, 2), {51, 102, 204, 255});
    ExpectNear(PixelAt(image, 40, 110), {200, 100, 50, 255});
    // The vertex byte over 255 is the light: 102 / 255 = 0.4 turns (200, 100, 50) into (80, 40,
    // 20).
    ExpectNear(PixelAt(image, 120, 110), {80, 40, 20, 255});
    // Both squares went into submesh 0 of one mesh, hence a single draw.
    EXPECT_EQ(_renderer.Stats().DrawCalls, 1);
}

TEST_F(RendererTest, FogTakesTheFogColourNearTheFarPlaneOnlyWhenOn) {
    Mesh ground;
    AddSquare(ground, -200, 0, 200, 200, 0, 255);
    const std::shared_ptr<Material> materials[] = {Voxel("VoxelOpaque")};
    const DrawItem items[] = {{&ground, materials}};
    RenderSettings::SetFogColor({1, 1, 1, 1});
    // The fog values are set before either picture, so the keyword alone makes the difference
    // between them. Ground 3 units away lies nearer than 10 and keeps its colour; at 30 units the
    // fog has taken over completely.
    ShaderGlobals::SetGlobalFloat("_fogNearClipPlane", 10);
    ShaderGlobals::SetGlobalFloat("_fogDeltaClipPlane", 7.5f);

    // Row 30 sees the ground about 30 units ahead, row 118 about 3.
    const Image clear = Draw(items);
    ExpectNear(PixelAt(clear, 80, 30), {200, 100, 50, 255});
    ShaderGlobals::EnableKeyword("FOG_ON");
    const Image foggy = Draw(items);
    ExpectNear(PixelAt(foggy, 80, 30), {255, 255, 255, 255});
    ExpectNear(PixelAt(foggy, 80, 118), {200, 100, 50, 255});
}

TEST_F(RendererTest, CutoutDiscardsAndWaterBlendsOverWhatIsBehind) {
    Mesh ground;
    AddSquare(ground, -50, 0, 50, 60, 0, 255);
    Mesh glass;  // a cutout layer at y = 0.5 over the left half, transparent texels
    AddSquare(glass, -50, 0, 0, 60, 0.5f, 255);
    Mesh water;  // over the right half
    AddSquare(water, 0, 0, 50, 60, 0.5f, 255);
    auto cutout = Voxel("VoxelCutout");
    cutout->SetTexture("_MainTex", "Clear");
    auto waterMaterial = Voxel("VoxelTransparent");
    waterMaterial->SetColor("_WaterColor", {0, 0, 1, 0.5f});
    const std::shared_ptr<Material> opaque[] = {Voxel("VoxelOpaque")};
    const std::shared_ptr<Material> cutouts[] = {cutout};
    const std::shared_ptr<Material> waters[] = {waterMaterial};
    // Water first in the list: the pass still draws it after the ground.
    const DrawItem items[] = {{&water, waters}, {&glass, cutouts}, {&ground, opaque}};
    // The texels are red with zero alpha: if the cutout layer were drawn instead of discarded, the
    // left half would turn red.
    auto clearAtlas = Atlas({255, 0, 0, 0});
    // The fixture's lookup gives null for "Clear", so this test brings its own renderer. The
    // lookup holds `clearAtlas` by reference, so the atlas is declared before it.
    Renderer renderer([&](std::string_view name) { return name == "Clear" ? clearAtlas : _atlas; });
    renderer.Render(*_camera, items, _target);
    const Image image = _target.ReadImage();

    ExpectNear(PixelAt(image, 40, 110), {200, 100, 50, 255});
    // Atlas times water colour is (0, 0, 50). Blended by half over the ground's (200, 100, 50) it
    // gives (100, 50, 50).
    ExpectNear(PixelAt(image, 120, 110), {100, 50, 50, 255}, 3);
}

TEST_F(RendererTest, CullsByBoundsAgainstTheCullingMatrixAndLayerDistances) {
    Mesh square;
    AddSquare(square, -1, -1, 1, 1, 0, 255);
    const std::shared_ptr<Material> materials[] = {Voxel("VoxelOpaque")};
    const auto at = [](float x, float z) { return glm::translate(glm::mat4(1), {x, 0, z}); };
    const DrawItem items[] = {
        {&square, materials, at(0, 10)},     // ahead
        {&square, materials, at(0, -10)},    // behind
        {&square, materials, at(0, 150)},    // beyond the far plane
        {&square, materials, at(0, 40), 3},  // beyond its layer's distance
        {&square, materials, at(0, 20), 3},  // within it
    };
    // The other layers keep a distance of 0, which sets no limit of their own: the square 10 units
    // ahead on the default layer is still drawn. On layer 3 the limit of 30 drops the square at 40
    // and keeps the one at 20.
    std::array<float, Camera::LayerCount> distances{};
    distances[3] = 30;
    _camera->SetLayerCullDistances(distances);
    std::vector<std::string> order;
    // The handlers stay on the fixture's camera and refer to the local `order`, so no draw may
    // follow once this test body has ended.
    _camera->AddPreCullHandler([&](Camera&) { order.push_back("cull"); });
    _camera->AddPreRenderHandler([&](Camera& camera) {
        order.push_back("render");
        // The camera already has the target's size when this handler runs.
        EXPECT_EQ(camera.PixelWidth(), Width);
    });
    Draw(items);
    EXPECT_EQ(_renderer.Stats().Visible, 2);
    EXPECT_EQ(_renderer.Stats().Culled, 3);
    EXPECT_EQ(order, (std::vector<std::string>{"cull", "render"}));

    // A handler may narrow the culling, as the game's culling changer does.
    _camera->AddPreCullHandler([](Camera& camera) {
        // Replaces the camera's whole culling volume by a box that reaches one unit sideways and
        // up from the world's origin and half a unit in depth. The nearest squares start 9 units
        // away in z, so nothing is left visible.
        camera.SetCullingMatrix(glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 0.5f));
    });
    Draw(items);
    EXPECT_EQ(_renderer.Stats().Visible, 0);
}

TEST_F(RendererTest, SkydomeShadesFromTheBottomThroughTheHorizonToTheTop) {
    // The quaternion takes w first, so this is no rotation, and the horizon falls between rows 59
    // and 60.
    _camera->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));  // level
    Mesh dome;
    const BoxMesh::Box box{glm::vec3(0.0f), glm::vec3(20.0f)};
    BoxMesh::Build(std::span(&box, 1), 1.0f, dome);
    auto sky = std::make_shared<Material>("Sky", "Skydome");
    sky->SetColor("_TopColor", {0, 0, 1, 1});
    sky->SetColor("_HorizonColor", {1, 1, 1, 1});
    sky->SetColor("_BottomColor", {0, 0, 0, 1});
    const std::shared_ptr<Material> materials[] = {sky};
    // Moved to the camera's own position, so that level with the eye is also level with the dome's
    // middle.
    const DrawItem items[] = {{&dome, materials, glm::translate(glm::mat4(1), {0, 2, 0})}};
    const Image image = Draw(items);

    const Color32 top = PixelAt(image, 80, 0);
    EXPECT_GT(top.b, top.r + 100);
    const Color32 horizon = PixelAt(image, 80, 60);  // just below it, where the shade is steep
    EXPECT_GT(horizon.r, 220);
    // Below the horizon white fades to black, so the three channels must be equal; a pixel from
    // above it would lean towards blue.
    ExpectNear(horizon, {horizon.r, horizon.r, horizon.r, 255});
    EXPECT_LT(PixelAt(image, 80, 119).r, 100);
}

TEST_F(RendererTest, DarkensTheMarkedEdgesOnlyWhenTheVoxelBorderIsOn) {
    _camera->GetTransform().SetPosition({0, 10, 0});
    _camera->GetTransform().SetRotation(EulerRotation({90, 0, 0}));  // straight down
    Mesh ground;
    AddSquare(ground, -4, -4, 4, 4, 0, 255);  // rows 18 to 101
    const std::shared_ptr<Material> materials[] = {Voxel("VoxelOpaque")};
    const DrawItem items[] = {{&ground, materials}};
    const Color32 lit{200, 100, 50, 255};

    const Image plain = Draw(items);
    ExpectNear(PixelAt(plain, 80, 20), lit);
    ShaderGlobals::EnableKeyword("VOXEL_BORDER");
    const Image bordered = Draw(items);
    // 0.6 of the lit colour: (200, 100, 50) becomes (120, 60, 30). Row 20 lies about 2 of the
    // square's 83 rows inside its edge, where the edge coordinate is near 1; row 60 is in the
    // middle and keeps its colour.
    ExpectNear(PixelAt(bordered, 80, 20), {120, 60, 30, 255});
    ExpectNear(PixelAt(bordered, 80, 60), lit);
}

TEST_F(RendererTest, DrawsAMeshRendererWithItsOwnMaterialWhereItsObjectStands) {
    SceneObject& lamp = _engine.CreateObject("Lamp");
    lamp.GetTransform().SetPosition({0, 0, 10});
    lamp.SetLayer(5);
    auto& renderer = lamp.AddComponent<MeshRenderer>();
    AddSquare(renderer.GetMesh(), -2, -2, 2, 2, 0, 255);
    renderer.GetMaterial()->SetShaderName("Model");
    renderer.GetMaterial()->SetColor("_Color", {1, 0.5f, 0, 1});
    // White vertices, the colour (1, 0.5, 0) and this 0.5 give (127.5, 63.75, 0), rounded to (128,
    // 64, 0) below.
    renderer.GetMaterial()->SetFloat("_AmbientLight", 0.5f);
    // Mesh, material, place and layer come from the component and its object, so the picture also
    // checks that the object's position reaches the draw.
    const DrawItem items[] = {Renderer::ItemOf(renderer)};
    EXPECT_EQ(items[0].Layer, 5);
    const Image image = Draw(items);

    // 8 to 12 ahead and 2 down: rows 41 to 49.
    ExpectNear(PixelAt(image, 80, 45), {128, 64, 0, 255});
    // Row 85 looks down at a point nearer than the square's front edge at z = 8, where there is
    // nothing but background.
    ExpectNear(PixelAt(image, 80, 85), {51, 102, 204, 255});
}

// Solid blocks are closed and their faces point out: their backs are never drawn. Plants and
// water are seen from both sides.
TEST_F(RendererTest, OnlyOpaqueVoxelFacesAreLeftOutFromBehind) {
    Mesh ceiling;  // faces down into the camera's view from above it
    // The winding of AddSquare puts the front on the upper side, so a camera at y = 2 sees the
    // back of a square at y = 4.
    AddSquare(ceiling, -50, 0, 50, 60, 4, 255);
    _camera->GetTransform().SetRotation(EulerRotation({-20, 0, 0}));  // looking up at it
    struct Case {
        const char* shader;
        bool drawnFromBehind;
    };
    const Case cases[] = {{"VoxelOpaque", false}, {"VoxelCutout", true}, {"Model", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        const std::shared_ptr<Material> materials[] = {Voxel(c.shader)};
        const DrawItem items[] = {{&ceiling, materials}};
        const Color32 seen = PixelAt(Draw(items), 80, 10);
        const Color32 sky{51, 102, 204, 255};
        // The unary plus turns the bytes into ints, so a failure prints numbers and not
        // characters.
        EXPECT_EQ(seen != sky, c.drawnFromBehind) << +seen.r << ", " << +seen.g << ", " << +seen.b;
    }
}

TEST_F(RendererTest, UploadsAMeshAgainWhenItChanges) {
    const std::shared_ptr<Material> materials[] = {Voxel("VoxelOpaque")};
    Mesh grown;  // a static mesh that gets a second square
    AddSquare(grown, -50, 0, 0, 60, 0, 255);
    Mesh relit;  // a dynamic one rewritten in place, same size
    relit.MarkDynamic();
    AddSquare(relit, 0, 0, 50, 60, 0, 255);
    const DrawItem items[] = {{&grown, materials}, {&relit, materials}};
    const Image before = Draw(items);
    ExpectNear(PixelAt(before, 40, 110), {200, 100, 50, 255});
    ExpectNear(PixelAt(before, 120, 110), {200, 100, 50, 255});

    // The mesh grows from 4 to 8 vertices. The new square lies one unit higher and so hides the
    // old one; a stale upload would still show full light at column 40.
    AddSquare(grown, -50, 0, 0, 60, 1, 102);  // above the first
    // The count stays the same, so a check of sizes alone would miss this change. Rewriting the
    // red byte is enough to darken the three channels, because the light is read from red.
    for (Color32& color : relit.ResizeColors(relit.Colors().size())) {
        color.r = 102;
    }
    const Image after = Draw(items);
    ExpectNear(PixelAt(after, 40, 110), {80, 40, 20, 255});
    ExpectNear(PixelAt(after, 120, 110), {80, 40, 20, 255});
    // Two squares in `grown` and one in `relit`, two triangles each.
    EXPECT_EQ(_renderer.Stats().Triangles, 6u);
}

}  // namespace
}  // namespace Platform::GL

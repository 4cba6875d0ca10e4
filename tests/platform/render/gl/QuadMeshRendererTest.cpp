/*
 * Draws quad meshes off-screen and compares them pixel by pixel with plain meshes of the same
 * triangles. FloorQuads states one quad encoding twice, in GLSL for drawing and in C++ for bounds
 * and reference copies, and the two must agree. A test fills a quad mesh through SetQuads or
 * WriteSquares, makes the reference with WritePlainCopy where it needs one, draws through the
 * fixture, then reads the picture or the renderer's statistics. These statistics describe the
 * latest Render, so they are read before the next draw. Shader globals and render settings are
 * process-wide and are reset around every test.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "GlTestContext.h"
#include "GlTestScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/Renderer.h"

namespace Platform::GL {
namespace {

constexpr int Width = 160;
constexpr int Height = 120;

// v1..v4 of a floor square in x and z, in the order of the test's plain squares.
constexpr std::array<glm::vec2, 4> Along = {
    {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}};

// A floor square a quad: words 0-2 its corner v1 (floats), word 3 its colour's red, green and
// blue and its size in units (bytes, low first). Counts how often its corners are asked.
class FloorQuads : public QuadFormat {
public:
    // Has to give the same positions, colours and UVs as Corners, ColorOf and WritePlainCopy, or
    // the pictures differ. Corners 0 to 3 map to (0, 0), (0, 1), (1, 1) and (1, 0): the first part
    // is 1 from corner 2 on, the second for corners 1 and 2, which is the order of Along.
    std::string_view VertexSource() const override {
        return R"(
void ReadVertex(uvec4 quad, int corner, out vec3 position, out vec4 color, out vec2 uv0,
                out vec2 uv1) {
    vec2 along = vec2(corner >= 2 ? 1.0 : 0.0, corner == 1 || corner == 2 ? 1.0 : 0.0);
    float size = float(quad.w >> 24);
    position = uintBitsToFloat(quad.xyz) + size * vec3(along.x, 0.0, along.y);
    color = vec4(vec3(quad.w & 255u, (quad.w >> 8) & 255u, (quad.w >> 16) & 255u) / 255.0, 1.0);
    uv0 = along * 0.5;
    uv1 = along;
}
)";
    }
    void Corners(std::span<const MeshQuad> quads, std::span<glm::vec3> corners) const override {
        for (std::size_t q = 0; q < quads.size(); ++q) {
            const MeshQuad& quad = quads[q];
            // Reinterprets the bits as uintBitsToFloat does in the shader, so a coordinate comes
            // back exactly as Square stored it, fractions and negative values included.
            const glm::vec3 first(std::bit_cast<float>(quad.words[0]),
                                  std::bit_cast<float>(quad.words[1]),
                                  std::bit_cast<float>(quad.words[2]));
            const auto size = static_cast<float>(quad.words[3] >> 24);
            for (int i = 0; i < 4; ++i) {
                corners[4 * q + i] = first + size * glm::vec3(Along[i].x, 0.0f, Along[i].y);
            }
        }
        ++cornerCalls;
    }

    // The size must be a whole number from 0 to 255 to fit its byte, and alpha is not stored. Red
    // (255, 0, 0) with size 70 gives 0x460000FF as word 3.
    static MeshQuad Square(glm::vec3 corner, int size, Color32 color) {
        // The size is made unsigned before the shift, because 128 or more shifted by 24 bits would
        // not fit a signed 32-bit int.
        return {{std::bit_cast<std::uint32_t>(corner.x), std::bit_cast<std::uint32_t>(corner.y),
                 std::bit_cast<std::uint32_t>(corner.z),
                 color.r | (color.g << 8) | (color.b << 16) | (std::uint32_t(size) << 24)}};
    }
    // Each cast keeps the low byte of the shifted word, which cuts off the size. Alpha is 255 to
    // match the 1.0 in the shader.
    static Color32 ColorOf(const MeshQuad& quad) {
        const std::uint32_t word = quad.words[3];
        return {std::uint8_t(word), std::uint8_t(word >> 8), std::uint8_t(word >> 16), 255};
    }

    mutable int cornerCalls = 0;
};

// Every quad mesh here uses this one format object, and WritePlainCopy calls its Corners as well.
// The count can therefore be compared only across steps that make no plain copy.
const FloorQuads Floors;

// Replaces the whole list of one submesh: the resize sets the exact new size, also when it
// shrinks, and the copy fills all of it. An empty input empties the submesh.
void SetQuads(Mesh& mesh, int subMesh, std::span<const MeshQuad> quads) {
    const std::span<MeshQuad> written = mesh.ResizeQuads(subMesh, quads.size());
    std::copy(quads.begin(), quads.end(), written.begin());
}

// The same triangles as a plain mesh: indices n, n+1, n+2, n+2, n+3, n for each quad.
void WritePlainCopy(const Mesh& quads, Mesh& plain) {
    // The vertex lists run on across all submeshes, while the indices are collected for each
    // submesh on its own.
    std::vector<glm::vec3> vertices;
    std::vector<Color32> colors;
    std::vector<glm::vec2> uv0;
    std::vector<glm::vec2> uv1;
    plain.SetSubMeshCount(quads.SubMeshCount());
    for (int subMesh = 0; subMesh < quads.SubMeshCount(); ++subMesh) {
        std::vector<std::uint32_t> triangles;
        for (const MeshQuad& quad : quads.Quads(subMesh)) {
            // Taken before the four corners are added, so it is the index of the first of them.
            // The second quad gets n = 4 and the indices 4, 5, 6, 6, 7, 4.
            const auto n = static_cast<std::uint32_t>(vertices.size());
            triangles.insert(triangles.end(), {n, n + 1, n + 2, n + 2, n + 3, n});
            std::array<glm::vec3, 4> corners;
            Floors.Corners(std::span(&quad, 1), corners);
            for (int i = 0; i < 4; ++i) {
                vertices.push_back(corners[i]);
                colors.push_back(FloorQuads::ColorOf(quad));
                // The same factors as in the shader: channel 0 runs from 0 to 0.5 over the square,
                // channel 1 from 0 to 1.
                uv0.push_back(Along[i] * 0.5f);
                uv1.push_back(Along[i]);
            }
        }
        plain.SetTriangles(subMesh, triangles);
    }
    // The setters replace what an earlier copy left behind, so one plain mesh can be used for
    // picture after picture.
    plain.SetVertices(vertices);
    plain.SetColors(colors);
    plain.SetUVs(0, uv0);
    plain.SetUVs(1, uv1);
}

// Walks over the size of a, so b must be at least as large. Both pictures come from the same
// target here. Colours must match exactly, with no tolerance.
int DifferingPixels(const Image& a, const Image& b) {
    int differing = 0;
    for (int y = 0; y < a.Height; ++y) {
        for (int x = 0; x < a.Width; ++x) {
            differing += PixelAt(a, x, y) != PixelAt(b, x, y);
        }
    }
    return differing;
}

int PixelsNotSky(const Image& image) {
    int drawn = 0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            // The sky is the fixture's background colour times 255: 0.2, 0.4 and 0.8 give 51, 102
            // and 204. Near lets each channel be off by 2.
            drawn += !Near(PixelAt(image, x, y), {51, 102, 204, 255});
        }
    }
    return drawn;
}

// The camera 10 units above the floor looking straight down at quads of two submeshes: voxel
// faces of the tile atlas, scaled, curved and fogged, and models in one colour.
class QuadMeshRendererTest : public testing::Test {
protected:
    QuadMeshRendererTest() {
        ShaderGlobals::Reset();
        RenderSettings::Reset();
        _camera = &_engine.CreateObject("Eye").AddComponent<Camera>();
        _camera->SetBackgroundColor({0.2f, 0.4f, 0.8f, 1.0f});
        _camera->SetFarClipPlane(100);
        // From a height of 10 looking down, a floor raised by 20 is behind the camera, and one
        // lowered by 150 is 160 away, beyond the far plane at 100. The culling cases build on
        // these numbers.
        _camera->GetTransform().SetPosition({0, 10, 0});
        _camera->GetTransform().SetRotation(EulerRotation({90, 0, 0}));
        RenderSettings::SetFogColor({1, 1, 1, 1});
        // The fog values and the keyword are global and belong to no material, so they act on
        // whatever is drawn until the next Reset.
        ShaderGlobals::SetGlobalFloat("_fogNearClipPlane", 8);
        ShaderGlobals::SetGlobalFloat("_fogDeltaClipPlane", 6);
        ShaderGlobals::EnableKeyword("FOG_ON");
        auto voxel = std::make_shared<Material>("Faces", "VoxelOpaque");
        // Materials name their texture. The function given to _renderer turns the name into _atlas
        // and answers null for any other name.
        voxel->SetTexture("_MainTex", "BlockAtlas");
        voxel->SetColor("_MainTex_ST", {0.5f, 0.5f, 0.25f, 0.0f});
        voxel->SetFloat("_Curvature", 0.01f);
        auto model = std::make_shared<Material>("Models", "Model");
        model->SetTexture("_MainTex", "BlockAtlas");
        model->SetColor("_Color", {1, 0.5f, 0.25f, 1});
        model->SetFloat("_AmbientLight", 0.8f);
        // In the order of the submeshes: the voxel material for submesh 0, the model material for
        // submesh 1.
        _materials = {voxel, model};
    }
    // The globals outlive the fixture, so they are put back for whatever test runs next in the
    // process.
    ~QuadMeshRendererTest() override {
        ShaderGlobals::Reset();
        RenderSettings::Reset();
    }

    Image Draw(std::span<const DrawItem> items) {
        _renderer.Render(*_camera, items, _target);
        return _target.ReadImage();
    }
    Image DrawAlone(const Mesh& mesh) {
        const DrawItem items[] = {{&mesh, _materials}};
        return Draw(items);
    }

    // SetQuads needs submeshes 0 and 1 to exist, and the quads' words mean nothing without a
    // format, so both are set before a test writes any quads.
    static Mesh QuadMesh() {
        Mesh mesh;
        mesh.SetQuadFormat(&Floors);
        mesh.SetSubMeshCount(2);
        return mesh;
    }

    EglContext& _context = TestContext();  // before the GPU resources below
    Engine _engine;
    Camera* _camera = nullptr;
    std::vector<std::shared_ptr<Material>> _materials;
    std::shared_ptr<Texture> _atlas = TileAtlas();
    // Declared after _atlas because the lambda reads it through this. Members are built from top
    // to bottom and destroyed in reverse, so the atlas is there for the renderer's whole life.
    Renderer _renderer{
        [this](std::string_view name) { return name == "BlockAtlas" ? _atlas : nullptr; }};
    FrameTarget _target{Width, Height};
};

// Squares side by side across the view, every other one raised, some over others. The
// submeshes' heights differ by half a unit: no two squares lie in one plane.
std::vector<MeshQuad> Squares(int subMesh, int count, float z, std::uint8_t light) {
    std::vector<MeshQuad> quads;
    for (int i = 0; i < count; ++i) {
        // Submesh 1, i = 1 and z = -5 give the corner (-4, 1.5, -4) with size 3. Sizes go 2, 3, 4
        // and start over while x moves on by 3, so a square of size 4 reaches over the start of
        // the next one.
        const glm::vec3 corner(-7.0f + 3.0f * i, 0.5f * subMesh + (i % 2), z + i);
        // Each square is 10 darker than the one before, so squares that swapped places would
        // change the picture. The cast would wrap below zero. The darkest call here starts at 90
        // with two squares and ends at 80.
        const auto shade = static_cast<std::uint8_t>(light - 10 * i);
        quads.push_back(FloorQuads::Square(corner, 2 + i % 3, {shade, 90, 30, 255}));
    }
    return quads;
}

// Squares in both submeshes, the second's from 3 units further on and darker.
void WriteSquares(Mesh& mesh, std::array<int, 2> counts, float z, std::uint8_t light) {
    // Both submeshes are rewritten on each call, and a count of 0 empties one, so no squares of an
    // earlier call are left.
    SetQuads(mesh, 0, Squares(0, counts[0], z, light));
    SetQuads(mesh, 1, Squares(1, counts[1], z + 3, static_cast<std::uint8_t>(light - 40)));
}

TEST_F(QuadMeshRendererTest, DrawsTheSamePictureAsAPlainMeshOfTheSameTriangles) {
    Mesh quads = QuadMesh();
    // 5 + 4 quads of two triangles each make the 18 triangles expected below, and the two filled
    // submeshes make the two draw calls.
    WriteSquares(quads, {5, 4}, -5, 250);
    Mesh plain;
    WritePlainCopy(quads, plain);

    const Image fromPlain = DrawAlone(plain);
    // Copied now, because the next draw brings new statistics.
    const RenderStats plainStats = _renderer.Stats();
    const Image fromQuads = DrawAlone(quads);
    // At least a quarter of the picture, more than 4800 of 19200 pixels, must show squares. Two
    // pictures of bare sky would otherwise count as equal.
    EXPECT_GT(PixelsNotSky(fromQuads), Width * Height / 4);
    EXPECT_EQ(DifferingPixels(fromQuads, fromPlain), 0);
    EXPECT_EQ(_renderer.Stats().DrawCalls, 2);
    EXPECT_EQ(_renderer.Stats().Triangles, 18u);
    EXPECT_EQ(_renderer.Stats().Triangles, plainStats.Triangles);
}

// A material is usually drawn on one kind of mesh, but the same frame can have both.
TEST_F(QuadMeshRendererTest, TheSameMaterialsDrawPlainAndQuadMeshesInOneFrame) {
    Mesh quads = QuadMesh();
    WriteSquares(quads, {4, 3}, -4, 250);
    Mesh plain;
    WritePlainCopy(quads, plain);
    // Over and beside the first copy, in no plane of it.
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {1, 0.25f, 1});

    // The reference frame has two plain copies, and each later frame replaces one of them with the
    // quad mesh. As the quads come second and then first, the materials change over in both
    // directions within a frame.
    const DrawItem bothPlain[] = {{&plain, _materials}, {&plain, _materials, moved}};
    const Image expected = Draw(bothPlain);
    const DrawItem mixed[] = {{&plain, _materials}, {&quads, _materials, moved}};
    EXPECT_EQ(DifferingPixels(Draw(mixed), expected), 0);
    const DrawItem swapped[] = {{&quads, _materials}, {&plain, _materials, moved}};
    EXPECT_EQ(DifferingPixels(Draw(swapped), expected), 0);
}

TEST_F(QuadMeshRendererTest, DrawsTheNewQuadsOfARewrittenMesh) {
    struct Case {
        const char* name;
        bool dynamic;
        std::vector<std::array<int, 2>> steps;  // quads in submeshes 0 and 1
    };
    const Case cases[] = {
        {"static, more then fewer quads", false, {{2, 1}, {6, 3}, {1, 0}, {0, 2}}},
        {"dynamic, rewritten in place", true, {{3, 2}, {3, 2}, {3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh quads = QuadMesh();
        if (c.dynamic) {
            quads.MarkDynamic();
        }
        // One plain mesh serves all steps of a case and is rewritten in each, like the quad mesh
        // it is compared with.
        Mesh plain;
        plain.MarkDynamic();  // uploaded whatever its sizes
        for (int step = 0; step < static_cast<int>(c.steps.size()); ++step) {
            SCOPED_TRACE(step);
            // Steps 0 to 3 give 250, 210, 170 and 130, and the squares also move by one unit a
            // step. Quads left over from an earlier step would show in the picture even where the
            // counts stay at {3, 2}.
            const auto light = static_cast<std::uint8_t>(250 - 40 * step);
            WriteSquares(quads, c.steps[step], -5.0f + step, light);
            WritePlainCopy(quads, plain);
            const Image expected = DrawAlone(plain);
            EXPECT_EQ(DifferingPixels(DrawAlone(quads), expected), 0);
            const int count = c.steps[step][0] + c.steps[step][1];
            // The quad mesh was drawn last, so these are its numbers: {6, 3} makes 9 quads and 18
            // triangles.
            EXPECT_EQ(_renderer.Stats().Triangles, 2u * count);
        }
        // Called while the mesh is still alive. The renderer lives on into the next case, where a
        // new mesh may well get the same address.
        _renderer.Forget(quads);
    }
}

// A dynamic mesh, as a chunk's is, goes to the GPU once after each change, when it is drawn
// and never while it is culled; its bounds are worked out once a change, not every frame.
TEST_F(QuadMeshRendererTest, UploadsAMeshOnlyWhenItIsDrawnAndChanged) {
    Mesh quads = QuadMesh();
    quads.MarkDynamic();
    WriteSquares(quads, {2, 1}, -5.0f, 250);
    const DrawItem inView[] = {{&quads, _materials}};
    const DrawItem behind[] = {
        {&quads, _materials, glm::translate(glm::mat4(1.0f), glm::vec3(0, 20, 0))}};
    // Gives the uploads of the single frame it has just drawn, not a running total.
    const auto uploads = [&](std::span<const DrawItem> items) {
        Draw(items);
        return _renderer.Stats().Uploads;
    };
    EXPECT_EQ(uploads(inView), 1);
    // Taken after the first draw, which may itself ask for corners to find the bounds. From here
    // on the number has to stand still.
    const int cornerCalls = Floors.cornerCalls;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(uploads(inView), 0) << "unchanged, frame " << frame;
    }
    EXPECT_EQ(Floors.cornerCalls, cornerCalls) << "the bounds are kept from the build";
    EXPECT_EQ(_renderer.UploadedRevision(quads), quads.Revision());

    // The revision that is on the GPU now. The rewrite below moves the mesh's own revision on,
    // while the uploaded one stays at this number as long as the mesh is culled.
    const std::uint64_t drawn = quads.Revision();
    WriteSquares(quads, {3, 2}, -4.0f, 200);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(uploads(behind), 0) << "culled, frame " << frame;
        EXPECT_EQ(_renderer.Stats().Culled, 1);
    }
    EXPECT_EQ(_renderer.UploadedRevision(quads), drawn);
    // However long the mesh was out of view, one upload brings its latest state over, and the next
    // frame needs none.
    EXPECT_EQ(uploads(inView), 1) << "in view again";
    EXPECT_EQ(uploads(inView), 0);
    // The reference is made only now, because copying asks Floors for corners and drawing it
    // replaces the statistics checked above.
    Mesh plain;
    WritePlainCopy(quads, plain);
    const Image expected = DrawAlone(plain);
    EXPECT_EQ(DifferingPixels(DrawAlone(quads), expected), 0) << "the new squares are drawn";
}

TEST_F(QuadMeshRendererTest, CullsByTheBoundsOfAllCorners) {
    struct Case {
        const char* name;
        glm::vec3 corner;
        int size;
        // Where the object stands: a translation applied to the mesh, whose own coordinates start
        // at corner.
        glm::vec3 standing;
        int visible;
        int culled;
    };
    // The square of size 70 runs from x = -60 to 10 and covers the view, though its first corner
    // lies far outside, so a check of that corner alone would cull it. Moved by -100 it spans -160
    // to -90 and is out of view. A mesh without quads counts as neither visible nor culled.
    const Case cases[] = {
        {"below", {-1, 0, -1}, 2, {0, 0, 0}, 1, 0},
        {"behind", {-1, 0, -1}, 2, {0, 20, 0}, 0, 1},
        {"beyond the far plane", {-1, 0, -1}, 2, {0, -150, 0}, 0, 1},
        {"first corner far to the left, others in view", {-60, 0, -1}, 70, {0, 0, 0}, 1, 0},
        {"moved out of view by its object", {-60, 0, -1}, 70, {-100, 0, 0}, 0, 1},
        {"no quads", {}, 0, {0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh quads = QuadMesh();
        if (c.size > 0) {
            // Only submesh 1 is filled, so the bounds must not stop at the first submesh. The
            // empty one gives no draw call, which is why the number of calls equals the number of
            // visible meshes.
            SetQuads(quads, 1, std::array{FloorQuads::Square(c.corner, c.size, {255, 0, 0, 255})});
        }
        const DrawItem items[] = {
            {&quads, _materials, glm::translate(glm::mat4(1.0f), c.standing)}};
        Draw(items);
        EXPECT_EQ(_renderer.Stats().Visible, c.visible);
        EXPECT_EQ(_renderer.Stats().Culled, c.culled);
        EXPECT_EQ(_renderer.Stats().DrawCalls, c.visible);
        _renderer.Forget(quads);
    }
}

}  // namespace
}  // namespace Platform::GL

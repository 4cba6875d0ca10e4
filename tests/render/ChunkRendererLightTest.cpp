/*
 * Checks the light and edge coordinates the mesh builder gives to vertices. Tests set block types
 * and light bytes in a MeshScene, build it to quads and compare these with values worked out
 * independently: SmoothLightsByRule for smooth light, Edges and AcrossEdge for borders. Smooth
 * light sums four cells per corner, flat light takes the one cell in front of the face. The
 * renderer settings are switched by a scoped object, which must be made before the scene is built,
 * as it decides which of the two applies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/ChunkRenderer.h"
#include "render/MeshScene.h"

namespace VoxelEngine {
namespace {

using Testing::FaceDirection;
using Testing::MeshScene;
using Testing::Quad;
using Testing::ScopedRendererSettings;

using Lights = std::array<std::uint8_t, 4>;

// A plain cast truncates toward zero: -0.5 would land in block 0 instead of -1.
Vector3i Floor(const glm::vec3& v) {
    return {static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y)),
            static_cast<int>(std::floor(v.z))};
}

// Normalising may leave 0.9999999 instead of 1, which a bare cast would turn into 0; rounding
// avoids that.
Vector3i NormalStep(const Quad& quad) {
    const glm::vec3 n = glm::normalize(quad.Normal());
    return {static_cast<int>(std::round(n.x)), static_cast<int>(std::round(n.y)),
            static_cast<int>(std::round(n.z))};
}

// Returns the first match by reference into the given vector, so that vector must outlive the
// result. A culled face throws instead of failing an expectation, which ends the test.
const Quad& FaceOf(const std::vector<Quad>& quads, const Vector3i& block, FaceDirection direction) {
    for (const Quad& quad : quads) {
        if (quad.Block() == block && quad.Direction() == direction) {
            return quad;
        }
    }
    throw std::runtime_error("face not built");
}

// A light for each position: no two neighbours share one, all within 51..255.
int ScatteredLight(const Vector3i& at) {
    // Adding 1000 keeps the sum positive for coordinates just below zero, where % would give a
    // negative remainder. For (0, 7, 4): 707 + 236 + 1000 = 1943, 1943 % 205 = 98, light 149.
    return Block::MinLight + ((at.x * 37 + at.y * 101 + at.z * 59 + 1000) % 205);
}

// The light of each vertex by the rule: the four blocks of the neighbour layer whose cubes touch
// the corner of the full-size face, summed and divided by 4, or 5 for faces along x. A half-height
// vertex stands for the full-size corner above (HalfBottom) or below (HalfTop) it.
Lights SmoothLightsByRule(MeshScene& scene, const Quad& quad, BlockVolume volume) {
    const Vector3i normal = NormalStep(quad);
    const Vector3i block = quad.Block();
    const Vector3i layer = block + normal;
    const int divisor = normal.x != 0 ? 5 : 4;
    Lights lights{};
    for (int k = 0; k < 4; ++k) {
        glm::vec3 corner = quad.vertices[k] - glm::vec3(block);
        // The exact comparison holds because 0.5 and small whole numbers have exact floats. Left
        // at 7.5, the top of a HalfBottom block at y = 7 would floor to 7 and reach only rows 6
        // and 7, never the layer at y = 8, so the sum would be 0.
        if (corner.y == 0.5f) {
            corner.y = volume == BlockVolume::HalfBottom ? 1.0f : 0.0f;
        }
        const glm::vec3 point = corner + glm::vec3(block);
        int sum = 0;
        // The eight blocks around the corner point; four of them lie in the layer.
        for (int dx : {-1, 0}) {
            for (int dy : {-1, 0}) {
                for (int dz : {-1, 0}) {
                    const Vector3i touching = Floor(point) + Vector3i(dx, dy, dz);
                    // Fixing the coordinate along the normal keeps four of the eight. For the top
                    // face of (0, 7, 4) and corner (0, 8, 4) these are x -1 and 0, z 3 and 4, at y
                    // = 8.
                    const bool inLayer = (normal.x == 0 || touching.x == layer.x) &&
                                         (normal.y == 0 || touching.y == layer.y) &&
                                         (normal.z == 0 || touching.z == layer.z);
                    if (inLayer) {
                        sum += scene.At(touching).Light();
                    }
                }
            }
        }
        lights[k] = static_cast<std::uint8_t>(sum / divisor);
    }
    return lights;
}

TEST(ChunkRendererLightTest, SmoothLightSumsTheFourBlocksAtEachCornerOfTheNeighbourLayer) {
    ScopedRendererSettings settings(true, false);
    for (BlockType type : {BlockType::Stone, BlockType::HalfBottomBrick, BlockType::HalfTopBrick,
                           BlockType::Water, BlockType::Bush}) {
        SCOPED_TRACE(std::string(BlockTypeName(type)));
        MeshScene scene;
        const Vector3i at(0, 7, 4);  // two faces look into the neighbouring chunks
        // The whole 3 x 3 x 3 surroundings get their light, since face corners also reach the
        // diagonal cells.
        for (int x = -1; x <= 1; ++x) {
            for (int y = -1; y <= 1; ++y) {
                for (int z = -1; z <= 1; ++z) {
                    const Vector3i around = at + Vector3i(x, y, z);
                    scene.SetLight(around, ScatteredLight(around));
                }
            }
        }
        scene.Put(at, type);
        const std::vector<Quad> quads = scene.BuildQuads();
        ASSERT_GE(quads.size(), 6u);
        for (const Quad& quad : quads) {
            SCOPED_TRACE(static_cast<int>(quad.Direction()));
            EXPECT_EQ(quad.lights, SmoothLightsByRule(scene, quad, BlockRules::Volume(type)));
        }
    }
}

TEST(ChunkRendererLightTest, FullSmoothLightIsOneFifthDarkerOnFacesAlongX) {
    ScopedRendererSettings settings(true, false);
    // Along x four equal lights are divided by 5: 4 x 51 / 5 = 40.8, cut to 40, and 4 x 255 / 5 =
    // 204. The other directions divide by 4 and return the light itself.
    struct Case {
        int airLight;
        std::uint8_t alongX, others;
    };
    // The raw light is summed: no 51 -> 200 for smooth light.
    const Case cases[] = {{255, 204, 255}, {51, 40, 51}, {100, 80, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.airLight);
        MeshScene scene(c.airLight);
        scene.Put({3, 3, 3}, BlockType::Dirt);
        for (const Quad& quad : scene.BuildQuads()) {
            const FaceDirection direction = quad.Direction();
            const bool alongX =
                direction == FaceDirection::Left || direction == FaceDirection::Right;
            const std::uint8_t light = alongX ? c.alongX : c.others;
            EXPECT_EQ(quad.lights, (Lights{light, light, light, light}))
                << static_cast<int>(direction);
        }
    }
}

TEST(ChunkRendererLightTest, GlassLampLightAndLavaStayFlatWithSmoothLight) {
    ScopedRendererSettings settings(true, false);
    for (BlockType type : {BlockType::Glass, BlockType::Lamp, BlockType::Light, BlockType::Lava}) {
        SCOPED_TRACE(std::string(BlockTypeName(type)));
        MeshScene scene(Block::MinLight);
        const Vector3i at(3, 3, 3);
        scene.Put(at, type);
        scene.SetLight(at + Vector3i(0, 1, 0), 180);
        // The diagonal cell is there to expose smoothing: a corner of the top face would average
        // 180, 255, 51 and 51 to 134. The +x neighbour holds 51, which flat light draws at 200.
        scene.SetLight(at + Vector3i(1, 1, 0), 255);
        const std::vector<Quad> quads = scene.BuildQuads();
        EXPECT_EQ(FaceOf(quads, at, FaceDirection::Top).lights, (Lights{180, 180, 180, 180}));
        EXPECT_EQ(FaceOf(quads, at, FaceDirection::Left).lights, (Lights{200, 200, 200, 200}));
    }
}

TEST(ChunkRendererLightTest, FlatLightIsTheFaceNeighboursWithTheDarkestDrawnAt200) {
    struct Case {
        int neighbourLight;
        bool attenuation;
        std::uint8_t drawn;
    };
    // Only 51 itself is raised, so 52 stays and is drawn darker than 51 is; with the third setting
    // on, 51 stays as well.
    const Case cases[] = {
        {51, false, 200}, {52, false, 52}, {51, true, 51}, {255, false, 255}, {52, true, 52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.neighbourLight << " " << c.attenuation);
        ScopedRendererSettings settings(false, false, c.attenuation);
        MeshScene scene(c.neighbourLight);
        // The block itself gets 255, a light that must not leak into its faces, as they take their
        // neighbours'.
        scene.Put({3, 3, 3}, BlockType::Dirt, 255);
        for (const Quad& quad : scene.BuildQuads()) {
            EXPECT_EQ(quad.lights, (Lights{c.drawn, c.drawn, c.drawn, c.drawn}));
        }
    }
}

TEST(ChunkRendererLightTest, ALightByteBelow51ReadsAs51OnBothSidesOfTheChunkBorder) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth);
        ScopedRendererSettings settings(smooth, false);
        MeshScene scene(0);  // the light bytes of a fresh world
        // The +x face of the border block looks at x = 8 in the next chunk, that of the inner
        // block at x = 3 in the same one; both must read alike.
        const Vector3i border(7, 3, 3);
        const Vector3i inner(2, 3, 3);
        scene.Put(border, BlockType::Stone);
        scene.Put(inner, BlockType::Stone);
        const std::vector<Quad> quads = scene.BuildQuads();
        const std::uint8_t alongX = smooth ? 40 : 200;  // 4 x 51 / 5, or flat 51 drawn at 200
        const std::uint8_t others = smooth ? 51 : 200;
        for (const Vector3i& at : {border, inner}) {
            SCOPED_TRACE(at.ToString());
            EXPECT_EQ(FaceOf(quads, at, FaceDirection::Left).lights,
                      (Lights{alongX, alongX, alongX, alongX}));
            EXPECT_EQ(FaceOf(quads, at, FaceDirection::Top).lights,
                      (Lights{others, others, others, others}));
        }
    }
}

TEST(ChunkRendererLightTest, EachFlatFaceTakesTheLightOfItsOwnNeighbour) {
    ScopedRendererSettings settings(false, false);
    MeshScene scene;
    const Vector3i at(3, 3, 3);
    scene.Put(at, BlockType::Stone);
    struct Case {
        FaceDirection direction;
        Vector3i neighbour;
        std::uint8_t light;
    };
    // Six different lights above 51, so that swapped neighbours show and the raise to 200 stays
    // out of play.
    const Case cases[] = {
        {FaceDirection::Top, {3, 4, 3}, 60},   {FaceDirection::Bottom, {3, 2, 3}, 70},
        {FaceDirection::Front, {3, 3, 4}, 80}, {FaceDirection::Back, {3, 3, 2}, 90},
        {FaceDirection::Left, {4, 3, 3}, 100}, {FaceDirection::Right, {2, 3, 3}, 110},
    };
    for (const Case& c : cases) {
        scene.SetLight(c.neighbour, c.light);
    }
    const std::vector<Quad> quads = scene.BuildQuads();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        EXPECT_EQ(FaceOf(quads, at, c.direction).lights,
                  (Lights{c.light, c.light, c.light, c.light}));
    }
}

// Edge coordinates for the flags front (v = 1), back (v = 0), left (u = 0), right (u = 1).
std::array<glm::vec2, 4> Edges(bool front, bool back, bool left, bool right) {
    // A flag pushes its side out to 0 or 1, a missing one leaves it 0.06 inside. With only the
    // front flag missing the corners are (0, 0), (0, 0.94), (1, 0.94), (1, 0).
    const float l = left ? 0.0f : 0.06f;
    const float r = right ? 1.0f : 0.94f;
    const float b = back ? 0.0f : 0.06f;
    const float t = front ? 1.0f : 0.94f;
    return {{{l, b}, {l, t}, {r, t}, {r, b}}};
}

// The block across the edge between two vertices of a face, in the block's own layer.
Vector3i AcrossEdge(const Quad& quad, int from, int to) {
    const glm::vec3 centre =
        (quad.vertices[0] + quad.vertices[1] + quad.vertices[2] + quad.vertices[3]) * 0.25f;
    // Twice the edge's midpoint minus twice the centre is one whole block outward. Top face of (3,
    // 3, 3), second to third vertex: (7, 8, 8) - (7, 8, 7) = (0, 0, 1), so block (3, 3, 4). This
    // needs a full-size face; a half one would give a step of 0.5.
    const glm::vec3 step = (quad.vertices[from] + quad.vertices[to]) - 2.0f * centre;
    return quad.Block() + Vector3i(step);
}

TEST(ChunkRendererLightTest, EachEdgeFlagBelongsToTheBlockAcrossThatEdgeOfTheFace) {
    ScopedRendererSettings settings(false, true);
    const Vector3i at(3, 3, 3);
    MeshScene open;
    open.Put(at, BlockType::Dirt);
    const std::vector<Quad> isolated = open.BuildQuads();
    ASSERT_EQ(isolated.size(), 6u);
    for (const Quad& face : isolated) {
        EXPECT_EQ(face.uv2, Edges(true, true, true, true));
        // Edges front, back, left, right run v2-v3, v1-v4, v1-v2, v3-v4.
        const Vector3i across[] = {AcrossEdge(face, 1, 2), AcrossEdge(face, 0, 3),
                                   AcrossEdge(face, 0, 1), AcrossEdge(face, 2, 3)};
        for (int edge = 0; edge < 4; ++edge) {
            SCOPED_TRACE(testing::Message()
                         << "face " << static_cast<int>(face.Direction()) << " edge " << edge);
            // A fresh scene for each of the 24 face and edge pairs, so one added block can clear
            // one flag only. It sits beside the face, not before it, so the face stays drawn.
            MeshScene scene;
            scene.Put(at, BlockType::Dirt);
            scene.Put(across[edge], BlockType::Dirt);
            const std::vector<Quad> quads = scene.BuildQuads();
            EXPECT_EQ(FaceOf(quads, at, face.Direction()).uv2,
                      Edges(edge != 0, edge != 1, edge != 2, edge != 3));
        }
    }
}

TEST(ChunkRendererLightTest, EdgesAreMarkedTowardOpenSpaceWaterAndModelsAndGlassTowardNonGlass) {
    ScopedRendererSettings settings(false, true);
    struct Case {
        BlockType current;
        BlockType across;
        bool marked;
    };
    using enum BlockType;
    // The relation is not symmetric: Dirt toward Glass is unmarked, Glass toward Dirt is marked.
    // Just the front edge varies; the other three face Air and stay marked.
    const Case cases[] = {
        {Dirt, Air, true},       {Dirt, Height, true},    {Dirt, Water, true},
        {Dirt, ModelFill, true}, {Dirt, BedZSouth, true}, {Dirt, Dirt, false},
        {Dirt, Glass, false},    {Dirt, Lamp, false},     {Dirt, Foliage, false},
        {Glass, Dirt, true},     {Glass, Bush, true},     {Glass, Glass, false},
        {Glass, Air, true},      {Bush, Glass, false},    {Water, Stone, false},
    };
    const Vector3i at(3, 3, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.current)) + " across " +
                     std::string(BlockTypeName(c.across)));
        MeshScene scene;
        scene.Put(at, c.current);
        scene.Put(at + Vector3i(0, 0, 1), c.across);  // across the top face's front edge
        const std::vector<Quad> quads = scene.BuildQuads();
        EXPECT_EQ(FaceOf(quads, at, FaceDirection::Top).uv2, Edges(c.marked, true, true, true));
    }
}

TEST(ChunkRendererLightTest, OnlyFacesTowardOpenSpaceOrWaterGetEdgeFlags) {
    ScopedRendererSettings settings(false, true);
    const Vector3i at(3, 3, 3);
    for (BlockType neighbour : {BlockType::Water, BlockType::Glass, BlockType::HalfTopBrick}) {
        SCOPED_TRACE(std::string(BlockTypeName(neighbour)));
        MeshScene scene;
        scene.Put(at, BlockType::Dirt);
        scene.Put(at + Vector3i(1, 0, 0), neighbour);
        const std::vector<Quad> quads = scene.BuildQuads();
        // Toward Water the face gets its four flags, as nothing adjoins its edges; toward Glass or
        // a half block it is drawn but gets none.
        const bool flagged = neighbour == BlockType::Water;
        EXPECT_EQ(FaceOf(quads, at, FaceDirection::Left).uv2,
                  Edges(flagged, flagged, flagged, flagged));
    }
}

TEST(ChunkRendererLightTest, ATopFaceInTheMiddleOfADirtPlainHasNoEdgeFlags) {
    ScopedRendererSettings settings(false, true);
    MeshScene scene;
    for (int x = 2; x <= 4; ++x) {
        for (int z = 2; z <= 4; ++z) {
            scene.Put({x, 3, z}, BlockType::Dirt);
        }
    }
    const std::vector<Quad> quads = scene.BuildQuads();
    EXPECT_EQ(FaceOf(quads, {3, 3, 3}, FaceDirection::Top).uv2, Edges(false, false, false, false));
    // The left flag is the u = 0 side, which on a top face is -x, although FaceDirection::Left
    // means +x. Block (2, 3, 3) has Air at x = 1 and Dirt at its other three edges.
    EXPECT_EQ(FaceOf(quads, {2, 3, 3}, FaceDirection::Top).uv2, Edges(false, false, true, false));
}

TEST(ChunkRendererLightTest, WithoutVoxelBorderEveryQuadSpansTheWholeEdgeSquare) {
    ScopedRendererSettings settings(false, false);
    MeshScene scene;
    scene.Put({3, 3, 3}, BlockType::Glass);
    scene.Put({3, 4, 3}, BlockType::Foliage);
    for (const Quad& quad : scene.BuildQuads()) {
        EXPECT_EQ(quad.uv2, Edges(true, true, true, true));
    }
}

TEST(ChunkRendererLightTest, SpriteQuadsCarryNoEdgeFlags) {
    ScopedRendererSettings settings(false, true);
    MeshScene scene;
    scene.Put({3, 3, 3}, BlockType::BlueFoliage);
    for (const Quad& quad : scene.BuildQuads()) {
        EXPECT_EQ(quad.uv2, Edges(false, false, false, false));
    }
}

}  // namespace
}  // namespace VoxelEngine

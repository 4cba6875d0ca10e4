/*
 * Checks the quads that the chunk renderer builds for the middle chunk of a small scene: which
 * faces are drawn or culled, their corners, tiles, lights and order, and the submesh each goes to.
 * Most tests place a few blocks, build, and turn the resulting render and collision meshes back
 * into quads that know their block and direction. Cutout blocks also give collision-only quads,
 * which the helpers for drawn faces leave out. Later tests rebuild into existing meshes and
 * compare them with fresh builds. The quad counts and light sources belong to the renderer itself,
 * not to a scene, and so describe the latest work done.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "render/ChunkRenderer.h"
#include "render/MeshScene.h"
#include "voxel/WorldFileFormat.h"

namespace VoxelEngine {
namespace {

using Testing::BuiltMeshes;
using Testing::BuiltQuads;
using Testing::FaceDirection;
using Testing::MeshScene;
using Testing::Quad;
using Testing::ScopedRendererSettings;

using Face = std::tuple<int, int, int, FaceDirection>;

constexpr FaceDirection AllDirections[] = {FaceDirection::Top,   FaceDirection::Bottom,
                                           FaceDirection::Front, FaceDirection::Back,
                                           FaceDirection::Left,  FaceDirection::Right};

// The cell a face looks at. Left is +x and Right is -x, which is easy to get backwards when adding
// a case.
Vector3i Step(FaceDirection direction) {
    switch (direction) {
        case FaceDirection::Top:
            return {0, 1, 0};
        case FaceDirection::Bottom:
            return {0, -1, 0};
        case FaceDirection::Front:
            return {0, 0, 1};
        case FaceDirection::Back:
            return {0, 0, -1};
        case FaceDirection::Left:
            return {1, 0, 0};
        default:
            return {-1, 0, 0};
    }
}

Face FaceOf(const Vector3i& block, FaceDirection direction) {
    return {block.x, block.y, block.z, direction};
}

// The drawn cube faces (collision-only copies left out).
std::set<Face> DrawnFaces(const std::vector<Quad>& quads) {
    // A set says which faces exist but not how often, so a face emitted twice goes unnoticed here;
    // tests that care compare the number of quads as well.
    std::set<Face> faces;
    for (const Quad& quad : quads) {
        if (quad.list != ChunkRenderer::CollisionOnlySubMesh) {
            faces.insert(FaceOf(quad.Block(), quad.Direction()));
        }
    }
    return faces;
}

std::set<Face> AllFacesBut(const Vector3i& block, std::set<FaceDirection> hidden = {}) {
    std::set<Face> faces;
    for (FaceDirection direction : AllDirections) {
        if (!hidden.contains(direction)) {
            faces.insert(FaceOf(block, direction));
        }
    }
    return faces;
}

std::vector<glm::vec3> Offset(const std::vector<glm::vec3>& corners, const Vector3i& block) {
    std::vector<glm::vec3> moved;
    for (const glm::vec3& corner : corners) {
        moved.push_back(corner + glm::vec3(block));
    }
    return moved;
}

std::vector<glm::vec3> VerticesOf(const Quad& quad) {
    return {quad.vertices.begin(), quad.vertices.end()};
}

class ChunkRendererTest : public ::testing::Test {
protected:
    // Both switches are off for these tests; the rebuild test further down turns both on for
    // itself.
    ScopedRendererSettings settings{false, false};
};

TEST_F(ChunkRendererTest, ASecondBlockBesideTheFirstHidesTheFacesBetweenThem) {
    struct Case {
        Vector3i first, second;
        FaceDirection between;
    };
    // The last four reach across the middle chunk's border into its neighbours.
    const Case cases[] = {
        {{3, 3, 3}, {4, 3, 3}, FaceDirection::Left},
        {{3, 3, 3}, {3, 4, 3}, FaceDirection::Top},
        {{3, 3, 3}, {3, 3, 4}, FaceDirection::Front},
        {{7, 3, 3}, {8, 3, 3}, FaceDirection::Left},
        {{0, 3, 3}, {-1, 3, 3}, FaceDirection::Right},
        {{3, 0, 3}, {3, -1, 3}, FaceDirection::Bottom},
        {{3, 3, 7}, {3, 3, 8}, FaceDirection::Front},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second.ToString());
        MeshScene scene;
        scene.Put(c.first, BlockType::Dirt);
        // The lone block must show all six faces first, so that a face missing below is known to
        // be hidden by the second block.
        ASSERT_EQ(DrawnFaces(scene.BuildQuads()), AllFacesBut(c.first));

        scene.Put(c.second, BlockType::Dirt);
        std::set<Face> expected = AllFacesBut(c.first, {c.between});
        // Or-ing the coordinates lets one mask test cover all three axes. With 8 cells a side, (4,
        // 3, 3) gives 7 and is inside, (8, 3, 3) gives 11, whose bit of 8 lies outside the mask,
        // and a -1 has every high bit set. A second block outside the chunk culls but gives no
        // quads of its own, as just the middle chunk is built.
        const bool secondInChunk = ((c.second.x | c.second.y | c.second.z) & ~Chunk::Mask) == 0;
        if (secondInChunk) {
            for (FaceDirection direction : AllDirections) {
                // Finds the second block's face that looks back at the first, which is hidden too.
                // For (3, 3, 3) and (4, 3, 3) the difference is (-1, 0, 0), the step of Right.
                if (c.first - c.second == Step(direction)) {
                    expected.merge(AllFacesBut(c.second, {direction}));
                }
            }
        }
        EXPECT_EQ(DrawnFaces(scene.BuildQuads()), expected);
    }
}

TEST_F(ChunkRendererTest, ASolidChunkDrawsOnlyItsFacesTowardTheWorldBorder) {
    World world("solid", "", 1, 1, 1);  // fresh bytes: all Dirt
    BuiltMeshes meshes;
    meshes.Build(world.ChunkAt(0, 0, 0));
    const std::vector<Quad> quads = BuiltQuads(meshes.render, meshes.collision);
    // Each of the six sides shows 8 x 8 = 64 faces; everything between two Dirt blocks is culled.
    EXPECT_EQ(quads.size(), 6u * 64);
    for (const Quad& quad : quads) {
        const Vector3i outside = quad.Block() + Step(quad.Direction());
        EXPECT_EQ(world(outside).Type(), BlockType::WorldBound) << outside.ToString();
    }
}

TEST_F(ChunkRendererTest, BeyondTheChunkGridOfALargerLoadedWorldTheUnknownSentinelHidesFaces) {
    World world("larger", "", 1, 1, 1);
    // A world file of 16 x 8 x 8 blocks of Air into a grid of one chunk.
    std::string file;
    for (std::uint8_t byte : WorldFileFormat::EncodeHeader({16, 8, 8})) {
        file.push_back(static_cast<char>(byte));
    }
    // Each block is two bytes, type then light. All blocks are alike, so their order in the file
    // plays no part.
    for (int i = 0; i < 16 * 8 * 8; ++i) {
        file.push_back(static_cast<char>(BlockType::Air));
        file.push_back(static_cast<char>(Block::MaxLight));
    }
    std::istringstream stream(file);
    world.LoadFromStream(stream);
    // Set after loading, since the load replaces the world's blocks.
    world.Set(7, 3, 3, Block(BlockType::Dirt, 7, 3, 3));
    // The file has Air at x = 8, but no chunk of the grid covers that cell, so the accessor
    // answers Unknown. Were it Air, the face would be drawn and the test would check nothing about
    // the sentinel.
    ASSERT_EQ(world(8, 3, 3).Type(), BlockType::Unknown);

    BuiltMeshes meshes;
    meshes.Build(world.ChunkAt(0, 0, 0));
    EXPECT_EQ(DrawnFaces(BuiltQuads(meshes.render, meshes.collision)),
              AllFacesBut({7, 3, 3}, {FaceDirection::Left}));
}

TEST_F(ChunkRendererTest, CullingFollowsTheNeighbourTypeTheBlockItselfAndTheDirection) {
    struct Case {
        BlockType current;
        BlockType neighbour;
        FaceDirection direction;
        bool drawn;
    };
    using enum BlockType;
    const FaceDirection side = FaceDirection::Left;
    // Culling is not symmetric, so a pair may need both orders: Glass hides its face toward Bush,
    // while Bush draws its face toward Glass. Half blocks depend on the direction as well: the top
    // of a bottom half lies inside its cell and stays visible under Dirt, whereas its bottom lies
    // on the cell's border and is hidden.
    const Case cases[] = {
        {Dirt, Dirt, side, false},
        {Stone, Brick, FaceDirection::Back, false},
        {Dirt, HalfTopBrick, side, true},
        {Dirt, HalfBottomGrayBrick, FaceDirection::Top, true},
        {Dirt, MixedBrickAndGrayBrick, side, false},
        {Dirt, MixedGrayBrickAndBrick, side, false},
        {Dirt, ModelFill, side, true},
        {Dirt, DoorXEast, side, true},
        {Dirt, MedievalWindowZSouth, side, true},
        {Dirt, Air, side, true},
        {Dirt, Height, FaceDirection::Top, true},
        {HalfBottomBrick, Dirt, FaceDirection::Top, true},
        {HalfBottomBrick, Dirt, FaceDirection::Bottom, false},
        {HalfTopBrick, Dirt, FaceDirection::Bottom, true},
        {HalfTopBrick, Dirt, FaceDirection::Top, false},
        {HalfBottomBrick, HalfBottomBrick, side, true},
        {Dirt, Foliage, side, true},
        {Dirt, RedFoliage, side, true},
        {Dirt, Glass, side, true},
        {Dirt, Bush, side, true},
        {Glass, Glass, side, false},
        {Bush, Bush, side, false},
        {Glass, Bush, side, false},
        {Bush, Glass, side, true},
        {Glass, Foliage, side, true},
        {Bush, BlueFoliage, side, true},
        {Glass, Dirt, side, false},
        {Bush, Dirt, side, false},
        {Water, Water, side, false},
        {Water, Dirt, side, false},
        {Water, Glass, side, true},
        {Dirt, Water, side, true},
        {Lamp, Water, FaceDirection::Front, true},
        {Glass, Water, side, true},
        {Dirt, Lamp, side, false},
        {Dirt, Unknown, side, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.current)) + " toward " +
                     std::string(BlockTypeName(c.neighbour)) + " " +
                     std::to_string(static_cast<int>(c.direction)));
        MeshScene scene;
        const Vector3i at(3, 3, 3);
        scene.Put(at, c.current);
        scene.Put(at + Step(c.direction), c.neighbour);
        // Just the one face between the pair is looked at; what the neighbour draws in return is a
        // case of its own.
        EXPECT_EQ(DrawnFaces(scene.BuildQuads()).contains(FaceOf(at, c.direction)), c.drawn);
    }
}

TEST_F(ChunkRendererTest, AFaceTowardABlockWhoseTypeHasAModelIsDrawn) {
    for (bool hasModel : {false, true}) {
        SCOPED_TRACE(hasModel);
        // The JSON adds fields to a block type's data, so the same Red cube is tested with and
        // without a model while everything else stays equal.
        MeshScene scene(Block::MaxLight, hasModel ? nlohmann::json{{"Red", {{"_model", "Model"}}}}
                                                  : nlohmann::json::object());
        scene.Put({3, 3, 3}, BlockType::Dirt);
        scene.Put({4, 3, 3}, BlockType::Red);
        const std::set<Face> faces = DrawnFaces(scene.BuildQuads());
        EXPECT_EQ(faces.contains(FaceOf({3, 3, 3}, FaceDirection::Left)), hasModel);
        EXPECT_FALSE(faces.contains(FaceOf({4, 3, 3}, FaceDirection::Right)))
            << "the cube with a model still culls toward Dirt";
    }
}

TEST_F(ChunkRendererTest, TheBuildSpawnsTheModelOfEachModelBlockItVisits) {
    // The fill entry is an offset from the model's block: (0, 1, 0) marks the cell (3, 4, 3) for
    // the table at (3, 3, 3).
    MeshScene scene(Block::MaxLight, nlohmann::json::parse(R"({"TableXEast": {
        "_model": "Model", "_modelFill": [{"x": 0, "y": 1, "z": 0}]}})"));
    scene.Put({3, 3, 3}, BlockType::TableXEast);
    // This Dirt sits right above the filled cell, so its bottom face shows that ModelFill does not
    // cull.
    scene.Put({3, 5, 3}, BlockType::Dirt);
    const std::set<Face> faces = DrawnFaces(scene.BuildQuads());
    EXPECT_EQ(scene.At({3, 4, 3}).Type(), BlockType::ModelFill) << "the footprint is marked";
    EXPECT_EQ(faces, AllFacesBut({3, 5, 3})) << "the model and its fill draw no faces";
}

TEST_F(ChunkRendererTest, BlocksBeforeAModelInBuildOrderAreMeshedBeforeItsFootprintAppears) {
    MeshScene scene(Block::MaxLight, nlohmann::json::parse(R"({"TableXEast": {
        "_model": "Model", "_modelFill": [{"x": 0, "y": 1, "z": 0}]}})"));
    scene.Put({3, 3, 3}, BlockType::TableXEast);
    // The footprint cell holds Dirt until the model spawns; x = 2 comes before the model and
    // x = 4 after it.
    scene.Put({3, 4, 3}, BlockType::Dirt);
    // The block at x = 2 is meshed while (3, 4, 3) is still Dirt, so its face toward +x is hidden.
    // By the time x = 4 is reached the table at x = 3 has turned that cell into ModelFill, and the
    // face toward -x is drawn. Changing the order in which blocks are visited would change these
    // results.
    scene.Put({2, 4, 3}, BlockType::Dirt);
    scene.Put({4, 4, 3}, BlockType::Dirt);
    const std::set<Face> faces = DrawnFaces(scene.BuildQuads());
    EXPECT_FALSE(faces.contains(FaceOf({2, 4, 3}, FaceDirection::Left)));
    EXPECT_TRUE(faces.contains(FaceOf({4, 4, 3}, FaceDirection::Right)));
    EXPECT_EQ(scene.At({3, 4, 3}).Type(), BlockType::ModelFill);
}

TEST_F(ChunkRendererTest, HalfBlocksDrawTheirFacesAtHalfHeightWithTheWholeTile) {
    struct Case {
        BlockType type;
        FaceDirection direction;
        std::vector<glm::vec3> corners;
    };
    using enum FaceDirection;
    const float h = 0.5f;
    // Corners are relative to the block and listed in the order they are emitted; the comparison
    // is exact, so a different starting corner or winding fails too.
    const Case cases[] = {
        {BlockType::HalfBottomBrick, Top, {{0, h, 0}, {0, h, 1}, {1, h, 1}, {1, h, 0}}},
        {BlockType::HalfBottomBrick, Bottom, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
        {BlockType::HalfBottomBrick, Front, {{1, 0, 1}, {1, h, 1}, {0, h, 1}, {0, 0, 1}}},
        {BlockType::HalfBottomBrick, Back, {{0, 0, 0}, {0, h, 0}, {1, h, 0}, {1, 0, 0}}},
        {BlockType::HalfBottomBrick, Left, {{1, 0, 0}, {1, h, 0}, {1, h, 1}, {1, 0, 1}}},
        {BlockType::HalfBottomBrick, Right, {{0, 0, 1}, {0, h, 1}, {0, h, 0}, {0, 0, 0}}},
        {BlockType::HalfTopGrayBrick, Top, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
        {BlockType::HalfTopGrayBrick, Bottom, {{0, h, 0}, {1, h, 0}, {1, h, 1}, {0, h, 1}}},
        {BlockType::HalfTopGrayBrick, Front, {{1, h, 1}, {1, 1, 1}, {0, 1, 1}, {0, h, 1}}},
        {BlockType::HalfTopGrayBrick, Back, {{0, h, 0}, {0, 1, 0}, {1, 1, 0}, {1, h, 0}}},
        {BlockType::HalfTopGrayBrick, Left, {{1, h, 0}, {1, 1, 0}, {1, 1, 1}, {1, h, 1}}},
        {BlockType::HalfTopGrayBrick, Right, {{0, h, 1}, {0, 1, 1}, {0, 1, 0}, {0, h, 0}}},
    };
    // Three different coordinates, so that a mix-up of axes moves the corners and shows.
    const Vector3i at(2, 5, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.type)) + " " +
                     std::to_string(static_cast<int>(c.direction)));
        MeshScene scene;
        scene.Put(at, c.type);
        const std::vector<Quad> quads = scene.BuildQuads();
        ASSERT_EQ(quads.size(), 6u);
        const auto found = std::find_if(quads.begin(), quads.end(), [&](const Quad& quad) {
            return quad.Direction() == c.direction;
        });
        ASSERT_NE(found, quads.end());
        EXPECT_EQ(VerticesOf(*found), Offset(c.corners, at));
        // A tile is 0.125 high and is inset by 0.001 at both ends, which leaves 0.123. A half face
        // that cut the tile instead of squeezing it would span about half of that.
        EXPECT_FLOAT_EQ(found->uv[1].y - found->uv[0].y, 0.123f) << "the tile is squeezed";
    }
}

// A Dirt block in the middle of a 3 x 3 x 3 cube of Dirt, one of its six neighbours replaced.
TEST_F(ChunkRendererTest, AnEnclosedCubeDrawsOnlyTowardANeighbourThatShowsIt) {
    struct Case {
        Vector3i centre;
        FaceDirection toward;
        BlockType neighbour;
        bool drawn;
        nlohmann::json extraFields = nlohmann::json::object();
    };
    using enum BlockType;
    const Vector3i middle(3, 3, 3);
    const Case cases[] = {
        {middle, FaceDirection::Left, Stone, false},
        {middle, FaceDirection::Top, Brick, false},
        {middle, FaceDirection::Right, Lava, false},
        {middle, FaceDirection::Front, Glass, true},
        {middle, FaceDirection::Back, Water, true},
        {middle, FaceDirection::Right, Foliage, true},
        {middle, FaceDirection::Bottom, HalfTopBrick, true},
        {middle, FaceDirection::Left, MixedBrickAndGrayBrick, false},
        {middle, FaceDirection::Left, Lamp, false},
        {middle, FaceDirection::Top, Height, true},
        // Across the middle chunk's border.
        {{7, 3, 3}, FaceDirection::Left, Water, true},
        {{0, 3, 3}, FaceDirection::Right, Air, true},
        {{3, 0, 3}, FaceDirection::Bottom, Glass, true},
        {{3, 3, 7}, FaceDirection::Front, Air, true},
        {{3, 7, 3}, FaceDirection::Top, Stone, false},
        // An opaque cube whose type has a model shows the faces toward it.
        {middle, FaceDirection::Left, Stone, true, {{"Stone", {{"_model", "Model"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre.ToString() + " toward " + std::string(BlockTypeName(c.neighbour)));
        MeshScene scene(Block::MaxLight, c.extraFields);
        // For a centre on the chunk's edge, such as (7, 3, 3), part of this cube lies in the
        // neighbouring chunk, so the enclosure has to be recognised across the border.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dz = -1; dz <= 1; ++dz) {
                    scene.Put(c.centre + Vector3i(dx, dy, dz), Dirt);
                }
            }
        }
        // Put after the cube, as it overwrites one of the Dirt blocks just placed.
        scene.Put(c.centre + Step(c.toward), c.neighbour);
        std::set<Face> centreFaces;
        // The outer blocks of the cube draw faces of their own, so the result is narrowed down to
        // those of the centre.
        for (const Face& face : DrawnFaces(scene.BuildQuads())) {
            if (Vector3i(std::get<0>(face), std::get<1>(face), std::get<2>(face)) == c.centre) {
                centreFaces.insert(face);
            }
        }
        const std::set<Face> expected =
            c.drawn ? std::set<Face>{FaceOf(c.centre, c.toward)} : std::set<Face>{};
        EXPECT_EQ(centreFaces, expected);
    }
}

TEST_F(ChunkRendererTest, AHalfBlockKeepsItsHalfFaceTowardAFullBlock) {
    struct Case {
        BlockType half;
        Vector3i dirt;
        FaceDirection direction;
        float height;
    };
    // A bottom half at y = 3 fills 3 to 3.5 and a top half fills 3.5 to 4, so in both cases the
    // face toward the inside of the cell lies at 3.5, half a unit away from the Dirt.
    const Case cases[] = {
        {BlockType::HalfBottomBrick, {3, 4, 3}, FaceDirection::Top, 3.5f},
        {BlockType::HalfTopBrick, {3, 2, 3}, FaceDirection::Bottom, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.half)));
        MeshScene scene;
        scene.Put({3, 3, 3}, c.half);
        scene.Put(c.dirt, BlockType::Dirt);
        const std::vector<Quad> quads = scene.BuildQuads();
        const auto found = std::find_if(quads.begin(), quads.end(), [&](const Quad& quad) {
            return quad.Block() == Vector3i(3, 3, 3) && quad.Direction() == c.direction;
        });
        ASSERT_NE(found, quads.end());
        for (const glm::vec3& vertex : found->vertices) {
            EXPECT_EQ(vertex.y, c.height);
        }
        // The gap makes the full block's face visible as well, so neither side of the pair may be
        // culled.
        EXPECT_TRUE(DrawnFaces(quads).contains(FaceOf(c.dirt, c.direction == FaceDirection::Top
                                                                  ? FaceDirection::Bottom
                                                                  : FaceDirection::Top)))
            << "the full block draws its face toward the half";
    }
}

TEST_F(ChunkRendererTest, EachTypeGoesToItsSubmeshAndCutoutCubesCollideThroughCopies) {
    struct Case {
        BlockType type;
        int list;
        std::size_t collisionOnlyQuads;
    };
    using enum BlockType;
    const Case cases[] = {
        {Dirt, 0, 0},       {Lava, 0, 0},
        {Lamp, 0, 0},       {Light, 0, 0},
        {Unknown, 0, 0},    {HalfTopBrick, 0, 0},
        {Red, 0, 0},        {HardStone, 0, 0},
        {Water, 1, 0},      {Glass, 2, 6},
        {Bush, 2, 6},       {Foliage, 2, 6},
        {RedFoliage, 2, 6}, {MixedGrayBrickAndBrick, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.type)));
        MeshScene scene;
        scene.Put({3, 3, 3}, c.type);
        scene.Build();
        ASSERT_EQ(scene.render.SubMeshCount(), 3);
        ASSERT_EQ(scene.collision.SubMeshCount(), 2);
        for (int list = 0; list < ChunkRenderer::IndexListCount; ++list) {
            // A lone block gives 6 quads of 6 indices, 36, in its own list; cutout types give
            // another 36 in the collision-only list, and every other list stays empty.
            const std::size_t expected = list == c.list ? 6 * 6
                                         : list == ChunkRenderer::CollisionOnlySubMesh
                                             ? 6 * c.collisionOnlyQuads
                                             : 0;
            // The collision-only list is submesh 1 of the collision mesh; the other lists are the
            // submeshes of the render mesh.
            const auto indices = list == ChunkRenderer::CollisionOnlySubMesh
                                     ? scene.collision.Triangles(1)
                                     : scene.render.Triangles(list);
            EXPECT_EQ(indices.size(), expected) << "list " << list;
            // The counts are those of the latest build, so they are read before another scene
            // builds.
            EXPECT_EQ(ChunkRenderer::Counts().Count(list) * 6, expected) << "list " << list;
        }
        // The collision mesh uses the very opaque quads of the render mesh instead of a copy, so a
        // change to how those are stored affects both.
        EXPECT_TRUE(scene.meshes.collisionQuads.SharesQuadsWith(0, scene.meshes.renderQuads, 0));
        EXPECT_EQ(scene.render.Colors().size(), scene.render.Vertices().size());
        EXPECT_EQ(scene.render.UVs(0).size(), scene.render.Vertices().size());
        EXPECT_EQ(scene.render.UVs(1).size(), scene.render.Vertices().size());
    }
}

TEST_F(ChunkRendererTest, EachGlassFaceIsFollowedByItsCollisionOnlyCopy) {
    MeshScene scene;
    scene.Put({3, 3, 3}, BlockType::Glass);
    const std::vector<Quad> quads = scene.BuildQuads();
    ASSERT_EQ(quads.size(), 12u);
    // Quads come in pairs, the drawn one and then its copy, so the copy has to be emitted right
    // after each face and not gathered at the end of the block.
    for (std::size_t i = 0; i < quads.size(); i += 2) {
        SCOPED_TRACE(i);
        const Quad& drawn = quads[i];
        const Quad& copy = quads[i + 1];
        EXPECT_EQ(drawn.list, ChunkRenderer::CutoutSubMesh);
        EXPECT_EQ(copy.list, ChunkRenderer::CollisionOnlySubMesh);
        EXPECT_EQ(copy.vertices, drawn.vertices);
        EXPECT_EQ(copy.lights, drawn.lights);
        EXPECT_EQ(copy.uv, drawn.uv);
        EXPECT_EQ(copy.uv2, drawn.uv2);
    }
}

TEST_F(ChunkRendererTest, WaterIsLeftOutOfTheCollisionMesh) {
    MeshScene scene;
    scene.Put({3, 3, 3}, BlockType::Water);
    scene.Put({4, 3, 3}, BlockType::Water);
    scene.Build();
    // Two touching Water blocks hide the two faces between them: 12 - 2 = 10 quads.
    EXPECT_EQ(scene.render.Triangles(ChunkRenderer::WaterSubMesh).size(), 10u * 6);
    EXPECT_TRUE(scene.collision.Triangles(0).empty());
    EXPECT_TRUE(scene.collision.Triangles(1).empty());
}

TEST_F(ChunkRendererTest, AnEnclosedFoliageBlockStillGetsItsAsteriskAndCollisionCube) {
    MeshScene scene;
    const Vector3i at(3, 3, 3);
    scene.Put(at, BlockType::Foliage);
    // Given to the neighbours in the order of AllDirections, so Front has the brightest, 110.
    // Every quad of the foliage is expected to carry that value at all four corners, the maximum
    // of the six and not an average.
    const int lights[] = {60, 70, 110, 80, 90, 100};
    for (int i = 0; i < 6; ++i) {
        scene.Put(at + Step(AllDirections[i]), BlockType::Dirt, lights[i]);
    }
    std::vector<Quad> quads = scene.BuildQuads();
    // The Dirt blocks around give quads too. The foliage's are picked out by the first texture
    // corner, which is the tile's origin plus the inset of 0.001; what remains is 6 sprite quads
    // and 6 collision-only ones.
    const glm::vec2 tile = Testing::TopTile(BlockType::Foliage) + glm::vec2(0.001f);
    std::erase_if(quads, [&](const Quad& quad) { return quad.uv[0] != tile; });
    ASSERT_EQ(quads.size(), 12u);

    // The two values mirror each other about the cell's middle. Across the diagonal they span
    // 0.91936 * 1.414, about 1.3, the same as the other side from -0.15 to 1.15, so each sprite
    // quad is a square of 1.3 that reaches out of its cell.
    const float h = 0.95968f;
    const float l = 0.04032f;
    const std::vector<std::vector<glm::vec3>> asterisk = {
        {{h, h, 1.15f}, {h, h, -0.15f}, {l, l, -0.15f}, {l, l, 1.15f}},
        {{l, -0.15f, l}, {l, 1.15f, l}, {h, 1.15f, h}, {h, -0.15f, h}},
        {{l, h, 1.15f}, {h, l, 1.15f}, {h, l, -0.15f}, {l, h, -0.15f}},
        {{-0.15f, l, h}, {-0.15f, h, l}, {1.15f, h, l}, {1.15f, l, h}},
        {{h, -0.15f, l}, {l, -0.15f, h}, {l, 1.15f, h}, {h, 1.15f, l}},
        {{-0.15f, h, h}, {1.15f, h, h}, {1.15f, l, l}, {-0.15f, l, l}},
    };
    // The collision cube has an order of its own, with Left and Right before Front and Back,
    // unlike AllDirections.
    const FaceDirection cube[] = {FaceDirection::Top,   FaceDirection::Bottom, FaceDirection::Left,
                                  FaceDirection::Right, FaceDirection::Front,  FaceDirection::Back};
    for (std::size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        const Quad& quad = quads[i];
        EXPECT_EQ(quad.lights, (std::array<std::uint8_t, 4>{110, 110, 110, 110}));
        // The first six quads are the drawn sprite and the next six the cube that collides: the
        // sprite itself gives no collision, and the cube is not drawn.
        if (i < 6) {
            EXPECT_EQ(quad.list, ChunkRenderer::CutoutSubMesh);
            EXPECT_EQ(VerticesOf(quad), Offset(asterisk[i], at));
        } else {
            EXPECT_EQ(quad.list, ChunkRenderer::CollisionOnlySubMesh);
            EXPECT_EQ(quad.Direction(), cube[i - 6]);
            EXPECT_EQ(quad.Block(), at);
        }
    }
}

TEST_F(ChunkRendererTest, AFoliageBlockInTheDarkKeepsTheDarkestLight) {
    // The whole scene starts at the darkest light here, so no brighter neighbour can raise the
    // sprite's value.
    MeshScene scene(Block::MinLight);
    scene.Put({3, 3, 3}, BlockType::LightGreenFoliage);
    const std::vector<Quad> quads = scene.BuildQuads();
    ASSERT_EQ(quads.size(), 12u);
    for (const Quad& quad : quads) {
        EXPECT_EQ(quad.lights[0], Block::MinLight) << "no 51 -> 200 for sprites";
    }
}

TEST_F(ChunkRendererTest, OneBlockGivesItsFacesInOrderWithTheirTilesIndicesAndColours) {
    MeshScene scene;
    scene.Put({2, 3, 4}, BlockType::Grass);
    scene.Build();
    using V = glm::vec3;
    // Faces come in the order Top, Front, Left, Back, Right, Bottom. Code that finds a face by its
    // place in the list relies on this, and a new order would have to be matched here.
    const std::vector<V> vertices = {
        V(2, 4, 4), V(2, 4, 5), V(3, 4, 5), V(3, 4, 4),  // Top
        V(3, 3, 5), V(3, 4, 5), V(2, 4, 5), V(2, 3, 5),  // Front
        V(3, 3, 4), V(3, 4, 4), V(3, 4, 5), V(3, 3, 5),  // Left (+x)
        V(2, 3, 4), V(2, 4, 4), V(3, 4, 4), V(3, 3, 4),  // Back
        V(2, 3, 5), V(2, 4, 5), V(2, 4, 4), V(2, 3, 4),  // Right (-x)
        V(2, 3, 4), V(3, 3, 4), V(3, 3, 5), V(2, 3, 5),  // Bottom
    };
    EXPECT_EQ(std::vector<V>(scene.render.Vertices().begin(), scene.render.Vertices().end()),
              vertices);

    std::vector<std::uint32_t> indices;
    for (std::uint32_t n = 0; n < 24; n += 4) {
        // Two triangles share the diagonal from the first corner to the third; the quad that
        // starts at vertex 4 gives 4, 5, 6, 6, 7, 4.
        indices.insert(indices.end(), {n, n + 1, n + 2, n + 2, n + 3, n});
    }
    EXPECT_TRUE(std::ranges::equal(scene.render.Triangles(0), indices));

    const BlockType grass = BlockType::Grass;
    // One tile for each face in the order above. Front takes the side tile while Left, Back and
    // Right take the general one, so the four sides are not interchangeable.
    const glm::vec2 tiles[] = {Testing::TopTile(grass),     Testing::SideTile(grass),
                               Testing::GeneralTile(grass), Testing::GeneralTile(grass),
                               Testing::GeneralTile(grass), Testing::BottomTile(grass)};
    std::vector<glm::vec2> uvs;
    for (const glm::vec2& tile : tiles) {
        const float nearU = tile.x + 0.001f;
        const float nearV = tile.y + 0.001f;
        // The sum is grouped this way because the coordinates are compared exactly: adding 0.124
        // in one go could round to a different float.
        const float farU = (tile.x + 0.125f) + -0.001f;
        const float farV = (tile.y + 0.125f) + -0.001f;
        uvs.insert(uvs.end(), {{nearU, nearV}, {nearU, farV}, {farU, farV}, {farU, nearV}});
    }
    EXPECT_TRUE(std::ranges::equal(scene.render.UVs(0), uvs));

    for (std::size_t i = 0; i < 24; i += 4) {
        // The second set of coordinates runs from 0 to 1 across each face, without the tile or its
        // inset.
        const std::vector<glm::vec2> edges(scene.render.UVs(1).begin() + i,
                                           scene.render.UVs(1).begin() + i + 4);
        EXPECT_EQ(edges, (std::vector<glm::vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    }
    for (const Platform::Color32& color : scene.render.Colors()) {
        EXPECT_EQ(color, (Platform::Color32{255, 255, 255, 0}));
    }
    EXPECT_EQ(scene.render.Colors().size(), 24u);
    EXPECT_EQ(scene.render.UVs(1).size(), 24u);
}

TEST_F(ChunkRendererTest, BlocksAreVisitedWithXOutermostAndZInnermost) {
    MeshScene scene;
    // Placed in an order unlike the expected one, so the result cannot come from the order of
    // placing. No two of the blocks touch, so each gives quads.
    const Vector3i placed[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 6}};
    for (const Vector3i& at : placed) {
        scene.Put(at, BlockType::Stone);
    }
    std::vector<Vector3i> order;
    for (const Quad& quad : scene.BuildQuads()) {
        // Runs of quads from the same block collapse into one entry. A block whose quads were
        // split up would appear twice and fail the comparison.
        if (order.empty() || order.back() != quad.Block()) {
            order.push_back(quad.Block());
        }
    }
    EXPECT_EQ(order, (std::vector<Vector3i>{{0, 0, 1}, {0, 0, 6}, {0, 1, 0}, {1, 0, 0}}));
}

TEST_F(ChunkRendererTest, AnEmptyChunkStillGetsBothMeshesWithTheirSubmeshes) {
    MeshScene scene;
    // The first build fills the meshes, so the second has to clear real content and not just leave
    // new meshes empty.
    scene.Put({3, 3, 3}, BlockType::Dirt);
    scene.Build();
    scene.Put({3, 3, 3}, BlockType::Air);
    scene.Build();
    EXPECT_TRUE(scene.render.Vertices().empty());
    EXPECT_TRUE(scene.render.Colors().empty());
    EXPECT_TRUE(scene.render.UVs(0).empty());
    EXPECT_TRUE(scene.collision.Vertices().empty());
    ASSERT_EQ(scene.render.SubMeshCount(), 3);
    ASSERT_EQ(scene.collision.SubMeshCount(), 2);
    for (int subMesh = 0; subMesh < 3; ++subMesh) {
        EXPECT_TRUE(scene.render.Triangles(subMesh).empty());
    }
}

// Every list of a build's two meshes.
void ExpectSameMeshes(const Platform::Mesh& render, const Platform::Mesh& collision,
                      const Platform::Mesh& expectedRender,
                      const Platform::Mesh& expectedCollision) {
    // The ranges are compared in length as well as content, so leftover elements at the end of a
    // rebuilt mesh count as a difference.
    EXPECT_TRUE(std::ranges::equal(render.Vertices(), expectedRender.Vertices()));
    EXPECT_TRUE(std::ranges::equal(render.Colors(), expectedRender.Colors()));
    EXPECT_TRUE(std::ranges::equal(render.UVs(0), expectedRender.UVs(0)));
    EXPECT_TRUE(std::ranges::equal(render.UVs(1), expectedRender.UVs(1)));
    for (int subMesh = 0; subMesh < 3; ++subMesh) {
        EXPECT_TRUE(
            std::ranges::equal(render.Triangles(subMesh), expectedRender.Triangles(subMesh)))
            << "submesh " << subMesh;
    }
    EXPECT_TRUE(std::ranges::equal(collision.Triangles(1), expectedCollision.Triangles(1)));
    // The opaque collision triangles are checked against the same build's render mesh, as the two
    // meshes share those quads.
    EXPECT_TRUE(std::ranges::equal(collision.Triangles(0), render.Triangles(0)));
}

// A rebuild writes into the meshes' own lists as far as they reach and moves on into staging
// when one would outgrow them, part way through the chunk.
TEST_F(ChunkRendererTest, RebuildsThatShrinkOrOutgrowTheMeshesGiveWhatAFreshBuildGives) {
    ScopedRendererSettings smooth(true, true);
    // Each type's own list grows: opaque, water, cutout with collision-only copies, sprites.
    for (BlockType type :
         {BlockType::Dirt, BlockType::Water, BlockType::Glass, BlockType::Foliage}) {
        SCOPED_TRACE(std::string(BlockTypeName(type)));
        MeshScene scene;
        // A light of its own for each cell of the chunk and its shell, so that a vertex
        // copied from the wrong place shows.
        for (int x = -1; x <= Chunk::Size; ++x) {
            for (int y = -1; y <= Chunk::Size; ++y) {
                for (int z = -1; z <= Chunk::Size; ++z) {
                    // Adding 200 keeps the sum positive at the shell's lowest corner: -37 - 101 -
                    // 59 + 200 = 3. A negative sum would give a negative remainder and a light
                    // below MinLight.
                    scene.SetLight({x, y, z},
                                   Block::MinLight + (x * 37 + y * 101 + z * 59 + 200) % 205);
                }
            }
        }
        const auto build = [&](BuiltMeshes& meshes) { meshes.Build(scene.Middle()); };
        // Ten opaque quads, so that the blocks added later do not fill the lists evenly.
        scene.Put({1, 1, 1}, BlockType::Stone);
        scene.Put({2, 1, 1}, BlockType::Stone);
        scene.Put({1, 3, 1}, type);
        // This mesh pair is built small now and again once the chunk has grown, so its lists run
        // out of room during that second build. The pair after it stays as it is, as the reference
        // for the shrunken chunk at the end.
        BuiltMeshes grown;
        build(grown);
        BuiltMeshes small;
        build(small);
        // Sixteen blocks, none touching another.
        for (int x = 0; x < Chunk::Size; x += 2) {
            for (int z = 0; z < Chunk::Size; z += 2) {
                scene.Put({x, 5, z}, type);
            }
        }
        build(grown);
        // A first build into new meshes, to which the outgrown pair is compared.
        BuiltMeshes large;
        build(large);
        // The addresses are taken before the chunk is built a second time. Equal addresses
        // afterwards mean that the lists were written where they are and not replaced.
        const Platform::MeshQuad* quads = large.renderQuads.Quads(0).data();
        const Platform::MeshQuad* copies = large.collisionQuads.Quads(1).data();
        build(large);
        EXPECT_EQ(large.renderQuads.Quads(0).data(), quads) << "rebuilt in place";
        EXPECT_EQ(large.collisionQuads.Quads(1).data(), copies);
        EXPECT_EQ(ChunkRenderer::Counts().Total() * 4, large.render.Vertices().size());
        ExpectSameMeshes(grown.render, grown.collision, large.render, large.collision);

        for (int x = 0; x < Chunk::Size; x += 2) {
            for (int z = 0; z < Chunk::Size; z += 2) {
                // Clearing the layer at y = 5 brings the chunk back to its first three blocks,
                // which is what the small pair was built from.
                scene.Put({x, 5, z}, BlockType::Air);
            }
        }
        build(large);
        EXPECT_EQ(large.renderQuads.Quads(0).data(), quads) << "shrunk in place";
        ExpectSameMeshes(large.render, large.collision, small.render, small.collision);
    }
}

// Every build rewrites both meshes, so that their GPU and collider copies follow; the bounds
// a renderer culls by are those of the quads built.
TEST_F(ChunkRendererTest, EachBuildGivesBothMeshesANewRevisionAndTheBoundsOfItsQuads) {
    MeshScene scene;
    scene.Put({2, 3, 4}, BlockType::Dirt);
    // Reads the three revisions together; the checks compare them as newer or not and do not
    // depend on the size of the step.
    const auto revisions = [&] {
        return std::array{scene.meshes.renderQuads.Revision(),
                          scene.meshes.collisionQuads.Revision(), scene.meshes.render.Revision()};
    };
    auto before = revisions();
    scene.Build();
    const auto expectNewer = [&](const char* build) {
        SCOPED_TRACE(build);
        const auto after = revisions();
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_GT(after[i], before[i]) << "mesh " << i;
        }
        // Moving the baseline on makes each call answer for the builds since the one before;
        // otherwise a later build that left a revision alone would still pass on the strength of
        // an earlier one.
        before = after;
    };
    expectNewer("first");
    EXPECT_EQ(scene.meshes.renderQuads.GetBounds(), (Platform::Mesh::Bounds{{2, 3, 4}, {3, 4, 5}}));
    // Nothing in the chunk has changed, and the revisions must rise all the same: a build does not
    // compare its result with the old one.
    scene.Build();
    expectNewer("again, unchanged");
    scene.Put({5, 5, 5}, BlockType::Foliage);
    scene.Build();
    expectNewer("with foliage");
    const Platform::Mesh::Bounds bounds = scene.meshes.renderQuads.GetBounds();
    EXPECT_EQ(bounds.min, glm::vec3(2, 3, 4));
    for (int axis = 0; axis < 3; ++axis) {
        // The sprite reaches 1.15 from its block's origin, so the block at 5 ends at 6.15 on each
        // axis. On the low side it starts at 4.85, which leaves the minimum to the Dirt at (2, 3,
        // 4).
        EXPECT_NEAR(bounds.max[axis], 6.15f, 0.01f) << "the asterisk reaches out of its cell";
    }
}

TEST_F(ChunkRendererTest, FreeForgetsTheQuadCountsAndEmptiesTheLightSources) {
    MeshScene scene;
    scene.Put({3, 3, 3}, BlockType::Glass);
    scene.Put({5, 3, 3}, BlockType::Lamp);
    // The position is in world coordinates: the middle chunk starts at (8, 8, 8), so the Lamp at
    // (5, 3, 3) is found at (13, 11, 11). This call records it as a light source, which the build
    // is not asked to do here.
    ChunkRenderer::UpdateHeightMap(scene.world, {13, 11, 11}, 1);
    ASSERT_EQ(ChunkRenderer::LightBlocks().size(), 1u);
    scene.Build();
    // Both kinds of state have to hold something before Free, or the checks for emptiness would
    // prove nothing.
    ASSERT_FALSE(ChunkRenderer::Counts().Empty());
    ChunkRenderer::Free();
    EXPECT_TRUE(ChunkRenderer::LightBlocks().empty());
    EXPECT_TRUE(ChunkRenderer::Counts().Empty());
    // The Glass gives 6 cutout quads and 6 collision-only copies and the Lamp 6 opaque ones; a
    // cell of space between them keeps all faces. Free touches the renderer's own state, so a mesh
    // already built remains usable after it.
    EXPECT_EQ(scene.meshes.renderQuads.Quads(2).size(), 6u) << "the meshes keep their quads";
    EXPECT_EQ(scene.meshes.renderQuads.Quads(0).size(), 6u);
    EXPECT_EQ(scene.meshes.collisionQuads.Quads(1).size(), 6u);
}

}  // namespace
}  // namespace VoxelEngine

/*
 * Loads the generated plains through the scene fixture and compares two views of the finished
 * world: the block types a chunk holds and the faces packed into its mesh. BlocksWithFaces reduces
 * a mesh to a set of block indices, IsOpenTreeBlock picks the blocks that need a face, and the
 * test counts those that are open but absent from the set. The chunks must not be read until the
 * world has finished loading.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/render/Mesh.h"
#include "render/ChunkObject.h"
#include "render/ChunkQuad.h"
#include "session/VoxelWorldController.h"
#include "session/WorldSceneFixture.h"
#include "voxel/BlockTypes.h"
#include "voxel/Chunk.h"
#include "voxel/World.h"

namespace VoxelGame {
namespace {

class WorldSceneTreesTest : public WorldSceneFixture {};

bool IsTreeBlock(VoxelEngine::BlockType type) {
    using VoxelEngine::BlockType;
    return type == BlockType::Wood || type == BlockType::Foliage ||
           type == BlockType::LightGreenFoliage || type == BlockType::BlueFoliage ||
           type == BlockType::RedFoliage;
}

// The chunk's blocks (x * 64 + y * 8 + z) that have faces in its mesh.
std::set<int> BlocksWithFaces(const VoxelEngine::Chunk& chunk) {
    std::set<int> blocks;
    const auto* object = dynamic_cast<const VoxelEngine::ChunkObject*>(chunk.GetChunkObject());
    if (object == nullptr || object->ChunkMesh() == nullptr) {
        // With no mesh the set is empty, so each open tree block of such a chunk counts as hidden
        // and fails the test.
        return blocks;
    }
    const Platform::Mesh& mesh = *object->ChunkMesh();
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        for (const Platform::MeshQuad& quad : mesh.Quads(subMesh)) {
            blocks.insert(VoxelEngine::ChunkQuad::Unpack(quad).block);
        }
    }
    return blocks;
}

// A tree block beside air, which must have a face.
bool IsOpenTreeBlock(VoxelEngine::Chunk& chunk, int x, int y, int z) {
    if (!IsTreeBlock(chunk(x, y, z).Type())) {
        return false;
    }
    const int steps[6][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (const auto& step : steps) {
        // On the chunk's rim a neighbour's coordinate is -1 or Size, so the chunk's call operator
        // has to accept positions outside its own cells.
        const VoxelEngine::BlockType type = chunk(x + step[0], y + step[1], z + step[2]).Type();
        if (type == VoxelEngine::BlockType::Air || type == VoxelEngine::BlockType::Height) {
            return true;
        }
    }
    return false;
}

// The plains are generated: their trees grow after the chunks were meshed, with crowns reaching
// into the chunks above the trunks'. Every tree block beside air has faces in its chunk's mesh
// on the first visit.
TEST_F(WorldSceneTreesTest, EveryChunkATreeReachesShowsItOnTheFirstVisit) {
    ChooseWorld("plains");
    engine.Scenes().LoadScene("TarrowindPlayer");
    auto* session = engine.FindObjectOfType<VoxelWorldController>();
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(WaitForWorld(*session));
    ASSERT_TRUE(log.Contains("Creating Tree"));
    // A mesh rebuild put off to a later frame still counts if it lands within these two.
    engine.RunFrames(2, 1.0f / 30);

    VoxelEngine::World& world = *session->GetWorld();
    int treeChunks = 0;
    int treeChunksAboveTheGround = 0;
    for (VoxelEngine::Chunk& chunk : world.Chunks()) {
        int open = 0;
        int hidden = 0;
        const std::set<int> withFaces = BlocksWithFaces(chunk);
        for (int x = 0; x < VoxelEngine::Chunk::Size; ++x) {
            for (int y = 0; y < VoxelEngine::Chunk::Size; ++y) {
                for (int z = 0; z < VoxelEngine::Chunk::Size; ++z) {
                    if (IsOpenTreeBlock(chunk, x, y, z)) {
                        ++open;
                        // Block (1, 2, 3) has index 64 + 16 + 3 = 83, the same packing as in the
                        // set. One face on any side is enough to pass.
                        hidden += withFaces.contains(x * 64 + y * 8 + z) ? 0 : 1;
                    }
                }
            }
        }
        if (open == 0) {
            continue;
        }
        ++treeChunks;
        treeChunksAboveTheGround += chunk.Wy() > 0 ? 1 : 0;
        EXPECT_EQ(hidden, 0) << "of the " << open << " tree blocks beside air in the chunk at "
                             << chunk.Wx() << ", " << chunk.Wy() << ", " << chunk.Wz();
    }
    // Chunks without open tree blocks are skipped, so a treeless world would get through the loop
    // with nothing compared. Needing at least 11 chunks of each kind rules that out.
    EXPECT_GT(treeChunks, 10);
    EXPECT_GT(treeChunksAboveTheGround, 10) << "crowns above the trunks' chunks";
}

}  // namespace
}  // namespace VoxelGame

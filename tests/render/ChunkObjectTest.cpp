/*
 * Checks when a chunk object rebuilds its meshes and how chunk objects get their materials. The
 * fixture holds a one-chunk world of Air with a single Dirt block, linked to a chunk object that
 * counts its rebuilds; a second component changes the world from inside a frame's update. A mark
 * made during an update is answered in the after-update pass of the following frame, while
 * creating or refreshing the chunk mesh rebuilds at once. The materials and the world data source
 * are static state, so each test that sets them clears them again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "render/ChunkObject.h"
#include "render/RenderGameComponents.h"
#include "voxel/BlockTypes.h"
#include "voxel/VoxelAssetLoader.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"

namespace VoxelEngine {
namespace {

constexpr float Frame = 0.02f;

// Counts the rebuilds the chunk object runs.
class CountingChunkObject : public ChunkObject {
public:
    void RebuildMesh(Chunk& chunk) override {
        // Counted in the override, so every rebuild that reaches the object through the virtual
        // call is seen, whether it comes from a mark, from the world or from the chunk.
        ++rebuilds;
        ChunkObject::RebuildMesh(chunk);
    }

    int rebuilds = 0;
};

// Runs an action in its frame update, before the after-update pass of the same frame.
class FrameAction : public Platform::Component {
public:
    std::function<void()> action;

protected:
    void OnUpdate() override {
        if (action) {
            // The member is emptied before the action runs, so an action runs in one frame and not
            // in each later one, where it would mark the chunk again.
            std::exchange(action, {})();
        }
    }
};

class ChunkObjectTest : public ::testing::Test {
protected:
    ChunkObjectTest() {
        auto bytes = world.WorldInBytes();
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            bytes[i] = static_cast<std::uint8_t>(BlockType::Air);
            bytes[i + 1] = Block::MaxLight;
        }
        world.Set(3, 3, 3, Block(BlockType::Dirt, 3, 3, 3));
        chunkObject = &engine.CreateObject("Chunk").AddComponent<CountingChunkObject>();
        action = &engine.CreateObject("Action").AddComponent<FrameAction>();
        // This builds at once, so the count of rebuilds stands at 1 when a test begins.
        world.CreateChunkMesh(0, 0, 0, *chunkObject);
    }
    ~ChunkObjectTest() override {
        ChunkObject::Clear();
        BlockTypes::SetWorldDataSource({});
    }

    std::size_t Quads() const { return chunkObject->ChunkMesh()->Quads(0).size(); }
    // Places a block during the update of the next frame, marking the chunk when asked.
    void PlaceNextFrame(const Vector3i& at, bool mark) {
        // The position is captured by value: the action runs in a later RunFrame, when the
        // caller's temporary is gone.
        action->action = [this, at, mark] {
            world.Set(at, Block(BlockType::Stone, at.x, at.y, at.z));
            if (mark) {
                world.ChunkAt(0, 0, 0).SetDirty();
            }
        };
    }

    Platform::Engine engine;
    World world{"objects", "", 1, 1, 1};
    CountingChunkObject* chunkObject = nullptr;
    FrameAction* action = nullptr;
};

TEST_F(ChunkObjectTest, CreatingTheChunkMeshBuildsAtOnceAndLinksBothWays) {
    EXPECT_EQ(chunkObject->rebuilds, 1);
    EXPECT_EQ(chunkObject->GetChunk(), &world.ChunkAt(0, 0, 0));
    EXPECT_EQ(world.ChunkAt(0, 0, 0).GetChunkObject(), chunkObject);
    ASSERT_NE(chunkObject->ChunkMesh(), nullptr);
    ASSERT_NE(chunkObject->CollisionMesh(), nullptr);
    EXPECT_TRUE(chunkObject->ChunkMesh()->IsDynamic());
    EXPECT_TRUE(chunkObject->CollisionMesh()->IsDynamic());
    EXPECT_EQ(Quads(), 6u);
    EXPECT_EQ(chunkObject->CollisionMesh()->Quads(0).size(), 6u);
}

TEST_F(ChunkObjectTest, TheRendererOfAChunkWithoutFacesRestsUntilARebuildGivesItSome) {
    Platform::SceneObject& object = engine.CreateObject("Drawn");
    auto& renderer = object.AddComponent<Platform::MeshRenderer>();
    auto& drawn = object.AddComponent<ChunkObject>();
    // Emptying the world first makes the first rebuild one without faces, so the renderer has to
    // be switched off from its initial state and not just after having drawn something.
    world.Set(3, 3, 3, Block(BlockType::Air, 3, 3, 3));
    drawn.RebuildMesh(world.ChunkAt(0, 0, 0));
    EXPECT_FALSE(renderer.IsActiveAndEnabled()) << "air only";
    EXPECT_EQ(&renderer.DrawnMesh(), drawn.ChunkMesh().get());

    world.Set(3, 3, 3, Block(BlockType::Dirt, 3, 3, 3));
    drawn.RebuildMesh(world.ChunkAt(0, 0, 0));
    EXPECT_TRUE(renderer.IsActiveAndEnabled());
    world.Set(3, 3, 3, Block(BlockType::Air, 3, 3, 3));
    drawn.RebuildMesh(world.ChunkAt(0, 0, 0));
    EXPECT_FALSE(renderer.IsActiveAndEnabled()) << "emptied again";
}

TEST_F(ChunkObjectTest, AMarkedChunkIsRebuiltInTheAfterUpdatePassOfTheNextFrame) {
    const auto mesh = chunkObject->ChunkMesh();
    // The block enters the world in the first frame's update, yet the mesh stays at 6 quads until
    // the second frame. The new block touches nothing, so it then adds 6 and hides none: 12.
    PlaceNextFrame({5, 5, 5}, true);
    engine.RunFrame(Frame);
    EXPECT_EQ(chunkObject->rebuilds, 1) << "not in the frame of the mark";
    EXPECT_EQ(Quads(), 6u);

    engine.RunFrame(Frame);
    EXPECT_EQ(chunkObject->rebuilds, 2);
    EXPECT_EQ(Quads(), 12u);
    EXPECT_EQ(chunkObject->ChunkMesh(), mesh) << "the mesh is reused";

    engine.RunFrames(3, Frame);
    EXPECT_EQ(chunkObject->rebuilds, 2);
}

TEST_F(ChunkObjectTest, AChunkLeftIdleForFramesIsStillRebuiltAfterItsNextMark) {
    engine.RunFrames(5, Frame);
    PlaceNextFrame({5, 5, 5}, true);
    engine.RunFrames(2, Frame);
    EXPECT_EQ(chunkObject->rebuilds, 2);
    EXPECT_EQ(Quads(), 12u);

    engine.RunFrames(5, Frame);
    chunkObject->SetDirty();
    engine.RunFrames(2, Frame);
    EXPECT_EQ(chunkObject->rebuilds, 3) << "a mark made between frames wakes it too";
}

TEST_F(ChunkObjectTest, MarksBeforeOneAfterUpdatePassLeadToOneRebuild) {
    // Three marks from the update and one from before the frame all precede the first after-update
    // pass, so they merge into one rebuild: 1 from the fixture plus 1.
    action->action = [this] {
        for (int i = 0; i < 3; ++i) {
            world.ChunkAt(0, 0, 0).SetDirty();
        }
    };
    chunkObject->SetDirty();
    engine.RunFrames(4, Frame);
    EXPECT_EQ(chunkObject->rebuilds, 2);
}

TEST_F(ChunkObjectTest, AMarkWhileARebuildIsPendingSchedulesOneMore) {
    PlaceNextFrame({5, 5, 5}, true);
    engine.RunFrame(Frame);  // frame N: marked, rebuild pending
    PlaceNextFrame({1, 1, 1}, true);
    engine.RunFrame(Frame);  // frame N + 1: the pending rebuild sees both blocks
    EXPECT_EQ(chunkObject->rebuilds, 2);
    EXPECT_EQ(Quads(), 18u);

    // Placed without a mark, this block can reach the mesh just through a rebuild that was already
    // due. The count of 24 quads (four separate blocks of 6) therefore shows that the second
    // mark's rebuild ran after this frame's update, and the two idle frames below show that
    // placing a block marks nothing by itself.
    PlaceNextFrame({5, 1, 1}, false);
    engine.RunFrame(Frame);  // frame N + 2: the second mark's rebuild
    EXPECT_EQ(chunkObject->rebuilds, 3);
    EXPECT_EQ(Quads(), 24u);
    engine.RunFrames(2, Frame);
    EXPECT_EQ(chunkObject->rebuilds, 3);
}

TEST_F(ChunkObjectTest, RefreshingTheChunkRebuildsNowIntoTheSameMeshes) {
    const auto mesh = chunkObject->ChunkMesh();
    const auto collision = chunkObject->CollisionMesh();
    // Water moves the block's 6 quads from submesh 0 to submesh 1 and out of the collision mesh,
    // so stale quads in either mesh would show.
    world.Set(3, 3, 3, Block(BlockType::Water, 3, 3, 3));
    world.ChunkAt(0, 0, 0).RefreshChunkMesh();
    EXPECT_EQ(chunkObject->rebuilds, 2);
    EXPECT_EQ(chunkObject->ChunkMesh(), mesh);
    EXPECT_EQ(chunkObject->CollisionMesh(), collision);
    EXPECT_EQ(mesh->Quads(1).size(), 6u);
    EXPECT_TRUE(mesh->Quads(0).empty());
    EXPECT_TRUE(collision->Quads(0).empty());
}

TEST(ChunkObjectMaterialsTest, TheFirstChunkObjectOfASessionMakesTheSharedMaterials) {
    Platform::Engine engine;
    auto opaque = std::make_shared<Platform::Material>("Opaque", "Chunk");
    auto water = std::make_shared<Platform::Material>("Water", "Chunk");
    auto cutout = std::make_shared<Platform::Material>("Cutout", "Chunk");
    for (const auto& material : {opaque, water, cutout}) {
        engine.Assets().Add(material);
    }
    std::shared_ptr<const WorldData> data = LoadWorldData("World", R"({
        "_opaqueMaterialAsset": "Opaque", "_transparentMaterialAsset": "Water",
        "_cutoutMaterialAsset": "Cutout"})",
                                                          engine.Assets());
    ASSERT_NE(data, nullptr);
    // The source refers to the local data, so it has to be replaced before this test returns.
    BlockTypes::SetWorldDataSource([&data] { return data; });

    auto& first = engine.CreateObject("First").AddComponent<ChunkObject>();
    EXPECT_EQ(first.RendererMaterials(), (ChunkObject::Materials{opaque, water, cutout}));

    // With the assets gone a second lookup would find nothing, so equal materials prove that the
    // first object's set was kept.
    engine.Assets().Clear();
    auto& second = engine.CreateObject("Second").AddComponent<ChunkObject>();
    EXPECT_EQ(second.RendererMaterials(), first.RendererMaterials()) << "shared, not looked up";

    ChunkObject::Clear();
    EXPECT_FALSE(ChunkObject::SharedMaterials().has_value());
    Platform::LogCapture log;
    // After Clear this object looks the materials up again, fails and is left with the empty set.
    // The log capture has to exist before it, as the warning comes while the component is added.
    auto& third = engine.CreateObject("Third").AddComponent<ChunkObject>();
    EXPECT_EQ(third.RendererMaterials(), ChunkObject::Materials{});
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning, "\"Opaque\" not found"), 1);

    ChunkObject::Clear();
    BlockTypes::SetWorldDataSource({});
}

TEST(ChunkObjectMaterialsTest, TheComponentIsKnownByItsFullName) {
    Platform::ComponentRegistry registry;
    RegisterRenderGameComponents(registry);
    EXPECT_NE(dynamic_cast<ChunkObject*>(registry.Create("VoxelEngine.ChunkObject").get()),
              nullptr);
}

}  // namespace
}  // namespace VoxelEngine

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/DynamicObjectPool.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleQuads.h"
#include "platform/render/RenderComponents.h"
#include "voxel/Block.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockRecords.h"
#include "voxel/BlockTypes.h"
#include "voxel/IBlockLiquids.h"
#include "voxel/IBlockModel.h"
#include "voxel/RecordingChunkObject.h"
#include "voxel/RecordingLighting.h"
#include "voxel/VoxelAssetLoader.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"

namespace VoxelEngine {
namespace {

using nlohmann::json;
using Platform::SceneObject;
using Utils::DynamicObjectPool;
using Utils::PoolDescription;

constexpr float Frame = 0.02f;

// The coordinates in this form are shared by the liquid events and the cells collected from
// placement callbacks, so expected strings such as "4 4 4" depend on the exact spacing.
std::string At(const Block& block) {
    return fmt::format("{} {} {}", block.Wx(), block.Wy(), block.Wz());
}

json Offset(int x, int y, int z) {
    return {{"x", x}, {"y", y}, {"z", z}};
}

// The model component of the test templates.
class TestModel : public Platform::Component, public IBlockModel {
public:
    // Keeps the block's type, because the block itself may have changed type by the time the model
    // is removed. The call to SetLightFactor means that one Setup already leaves lightings at 1.
    void Setup(Block& block) override {
        setupAt = block.Position();
        _type = block.Type();
        SetLightFactor(block);
    }
    BlockType Type() const override { return _type; }
    void SetLightFactor(Block&) override { ++lightings; }
    Platform::Transform* ParticleSpawnPoint() const override { return _particleSpawnPoint.Get(); }
    // The field name must match the key in the Model_Door template, whose value "spawn" is the id
    // of the child that the handle ends up pointing to.
    void VisitFields(Platform::FieldVisitor& visitor) override {
        visitor.Field("_particleSpawnPoint", _particleSpawnPoint);
    }

    // Starts outside the grid, so a model that was never set up cannot be mistaken for one set up
    // at a real cell.
    Vector3i setupAt{-1, -1, -1};
    int lightings = 0;

private:
    BlockType _type = BlockType::Air;
    Platform::Handle<Platform::Transform> _particleSpawnPoint;
};

// Installed while it lives; writes "lava 1 2 3", "flood 1 2 3 steps 3", "neighbor 1 2 3".
class RecordingLiquids : public IBlockLiquids {
public:
    // Installing replaces the liquids that block code sees everywhere, so only one recorder can be
    // active at a time.
    explicit RecordingLiquids(std::vector<std::string>& events) : _events(events) {
        IBlockLiquids::Install(this);
    }
    // Uninstalls before the object is gone, since the static slot would otherwise keep pointing at
    // it in the next test.
    ~RecordingLiquids() override { IBlockLiquids::Install(nullptr); }
    RecordingLiquids(const RecordingLiquids&) = delete;
    RecordingLiquids& operator=(const RecordingLiquids&) = delete;

    // The result decides what happens to new water: true means that lava used it up and no flood
    // follows, false lets it flow.
    bool UpdateLavaToHardStoneIfNeeded(Block& water) override {
        _events.push_back("lava " + At(water));
        return lavaBelow;
    }
    void FloodBlock(Block& water, int steps) override {
        _events.push_back(fmt::format("flood {} steps {}", At(water), steps));
    }
    void UpdateWaterNeighbor(Block& block) override { _events.push_back("neighbor " + At(block)); }

    bool lavaBelow = false;

private:
    // Not owned; the log has to outlive this recorder.
    std::vector<std::string>& _events;
};

// A 32-block cube of Air with a catalogue, a pool, chunk objects that record dirty marks and
// recording lighting and liquids.
class BlockCatalogueOpsTest : public ::testing::Test {
protected:
    // The order matters: component types are registered before templates name them, and templates
    // are in the assets before the records look them up by name. The pool must also have been
    // built before a test spawns a model.
    BlockCatalogueOpsTest() {
        Platform::RegisterRenderComponents(engine.Registry());
        engine.Registry().Register("TestModel", [] { return std::make_unique<TestModel>(); });
        AddTemplates();
        FillWith(BlockType::Air);
        LinkChunkObjects();
        world.SetWorldTransform(&engine.CreateObject("World").GetTransform());
        auto& pool = engine.CreateObject("Pools").AddComponent<DynamicObjectPool>();
        // A single door model with no growth, so a second spawn while the first is in use finds
        // the pool empty.
        pool.pools = {PoolDescription(doorModel, 1, false)};
        engine.RunFrames(2, Frame);  // the pool starts, then builds its pools
        catalogue = &engine.CreateObject("Catalogue").AddComponent<BlockTypes>();
        catalogue->CreateBlockBaseList(*Records());
        // Drops whatever the setup logged, so that tests can compare the whole log.
        events.clear();
    }

    void AddTemplates() {
        puff = std::make_shared<Platform::Template>(
            "Puff", json{{"name", "Puff"},
                         {"components",
                          {{{"type", "Platform.ParticleEffect"},
                            {"fields", {{"_burstCount", 3}, {"_sheetTiles", {8, 4}}}}},
                           {{"type", "Platform.MeshRenderer"}}}}});
        // The spawn child sits 1.5 up and 0.25 along z from the model's origin. For a door in cell
        // 10 5 10, whose centre is 10.5 5.5 10.5, that gives 10.5 7 10.75, the position the effect
        // tests expect.
        doorModel = std::make_shared<Platform::Template>(
            "Model_Door",
            json{{"name", "Model_Door"},
                 {"components",
                  {{{"type", "TestModel"}, {"fields", {{"_particleSpawnPoint", "spawn"}}}}}},
                 {"children",
                  {{{"name", "Spawn"}, {"id", "spawn"}, {"position", {0, 1.5, 0.25}}}}}});
        engine.Assets().Add(puff);
        engine.Assets().Add(doorModel);
    }

    // Create effects sit on Air, Height and Water because placing plays the effect of what the
    // cell held before, while Stone and the east door carry destroy effects. The furniture records
    // differ in fill and anchors: the east door fills the cell above and may move to z + 1, then z
    // - 1; the bed fills the cell at x - 1 and has the single anchor x + 1.
    std::shared_ptr<BlockBaseList> Records() {
        const json created = {{"_createParticle", "Puff"}};
        const json destroyed = {{"_destroyParticle", "Puff"},
                                {"_textureUV", {0.25, 0.5}},
                                {"_destroyParticleFrame", 5}};
        auto make = [this](const char* name, const json& fields) {
            return Testing::MakeBlockBase(name, fields, engine.Assets());
        };
        std::vector<std::pair<BlockType, std::shared_ptr<BlockBase>>> items = {
            {BlockType::Air, make("Air", created)},
            {BlockType::Height, make("Height", created)},
            {BlockType::Water, make("Water", json{{"_createParticle", "Puff"}})},
            {BlockType::Stone, make("Stone", destroyed)},
            {BlockType::DoorXEast,
             make("Door", {{"_model", "Model_Door"},
                           {"_destroyParticle", "Puff"},
                           {"_modelFill", {Offset(0, 1, 0)}},
                           {"_modelPlacements", {Offset(0, 0, 1), Offset(0, 0, -1)}},
                           {"_cannotAttachBlocks", true}})},
            {BlockType::DoorZNorth,
             make("DoorZ", {{"_model", "Model_Door"},
                            {"_modelFill", {Offset(0, 1, 0)}},
                            {"_modelPlacements", {Offset(-1, 5, 0), Offset(1, 0, 0)}}})},
            {BlockType::BedXEast, make("Bed", {{"_model", "Model_Door"},
                                               {"_modelFill", {Offset(-1, 0, 0)}},
                                               {"_modelPlacements", {Offset(1, 0, 0)}}})},
        };
        // These types need no settings of their own, but the merge and destroy cases use them, so
        // each gets an empty record.
        for (BlockType plain :
             {BlockType::Dirt, BlockType::Brick, BlockType::GrayBrick, BlockType::HalfTopBrick,
              BlockType::HalfBottomBrick, BlockType::HalfTopGrayBrick,
              BlockType::HalfBottomGrayBrick, BlockType::MixedBrickAndGrayBrick, BlockType::Lava}) {
            items.emplace_back(plain, make("Plain", json::object()));
        }
        return Testing::MakeList(std::move(items));
    }

    void FillWith(BlockType type) {
        for (int x = 0; x < 32; ++x) {
            for (int y = 0; y < 32; ++y) {
                for (int z = 0; z < 32; ++z) {
                    world(x, y, z).SetType(type);
                }
            }
        }
    }

    // Four chunks on each axis over 32 cells make chunks of 8 cells, so a cell's chunk is its
    // coordinate divided by 8, rounded down: cell 10 5 10 reports as "dirty 1 0 1".
    void LinkChunkObjects() {
        for (int cx = 0; cx < 4; ++cx) {
            for (int cy = 0; cy < 4; ++cy) {
                for (int cz = 0; cz < 4; ++cz) {
                    // Each object is allocated on its own, so the raw pointer given to the chunk
                    // stays valid when the vector grows.
                    auto& object = chunkObjects.emplace_back(
                        std::make_unique<RecordingChunkObject>(events, cx, cy, cz));
                    world.ChunkAt(cx, cy, cz).SetChunkObject(object.get());
                }
            }
        }
    }

    // Runs Create as the outermost attempt, which is what the final true says; a nested attempt at
    // an anchor passes false and does not look for further anchors. Each cell handed to the
    // callback is appended to reported, which may be null when a test does not care.
    bool Place(const Vector3i& at, BlockType type, std::vector<std::string>* reported = nullptr) {
        return world(at).Create(
            type,
            [reported](Block& block) {
                if (reported != nullptr) {
                    reported->push_back(At(block));
                }
            },
            true);
    }

    // Matches a whole log entry and ignores its position, for tests where other events may
    // surround the expected one.
    bool Has(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    // Declared before the chunk objects, lighting and liquids that write to it: members are built
    // in this order and destroyed in reverse, so the log exists for as long as they do.
    std::vector<std::string> events;
    Platform::Engine engine;
    World world{"test", "", 4, 4, 4};
    std::vector<std::unique_ptr<RecordingChunkObject>> chunkObjects;
    RecordingLighting lighting{events};
    RecordingLiquids liquids{events};
    std::shared_ptr<Platform::Template> puff;
    std::shared_ptr<Platform::Template> doorModel;
    // Owned by its scene object in the engine; kept here so that a test can destroy that object.
    BlockTypes* catalogue = nullptr;
};

TEST_F(BlockCatalogueOpsTest, PlacingIntoAHalfMergesOrReplacesIt) {
    struct Case {
        BlockType existing;
        BlockType placed;
        BlockType result;
    };
    // Opposite halves merge: two bricks make Brick, a brick and a gray brick make the mixed block.
    // When the same half is already there, or a full block is placed, the new type simply replaces
    // the old one, as it does in Water and Height.
    const Case cases[] = {
        {BlockType::HalfBottomBrick, BlockType::HalfTopGrayBrick,
         BlockType::MixedBrickAndGrayBrick},
        {BlockType::HalfTopBrick, BlockType::HalfBottomBrick, BlockType::Brick},
        {BlockType::HalfBottomGrayBrick, BlockType::HalfBottomBrick, BlockType::HalfBottomBrick},
        {BlockType::HalfTopGrayBrick, BlockType::Dirt, BlockType::Dirt},
        {BlockType::Water, BlockType::Dirt, BlockType::Dirt},
        {BlockType::Height, BlockType::Stone, BlockType::Stone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.existing)) + " + " +
                     std::string(BlockTypeName(c.placed)));
        Block& cell = world(4, 4, 4);
        cell.SetType(c.existing);
        events.clear();
        std::vector<std::string> reported;
        EXPECT_TRUE(Place({4, 4, 4}, c.placed, &reported));
        EXPECT_EQ(cell.Type(), c.result);
        // The world's byte array has two bytes per cell with the type in the first. For 4 4 4 the
        // cell index is 4 + 32 * (4 + 32 * 4) = 4228, so the type is at byte 8456.
        EXPECT_EQ(world.WorldInBytes()[2 * (4 + 32 * (4 + 32 * 4))], static_cast<int>(c.result));
        EXPECT_EQ(reported, std::vector<std::string>{"4 4 4"});
        EXPECT_TRUE(Has("dirty 0 0 0"));
    }
}

TEST_F(BlockCatalogueOpsTest, OccupiedCellsAndTheTopLayerRefuseAndStillReportTheCell) {
    struct Case {
        std::string name;
        Vector3i at;
        BlockType existing;
    };
    // The last case is an empty cell, so it is the height 31 alone that refuses the block, not
    // what the cell holds.
    const Case cases[] = {
        {"mixed block", {4, 4, 4}, BlockType::MixedBrickAndGrayBrick},
        {"full block", {4, 4, 4}, BlockType::Stone},
        {"top layer of the grid", {4, 31, 4}, BlockType::Air},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world(c.at).SetType(c.existing);
        events.clear();
        std::vector<std::string> reported;
        EXPECT_FALSE(Place(c.at, BlockType::Dirt, &reported));
        EXPECT_EQ(world(c.at).Type(), c.existing);
        EXPECT_EQ(reported, std::vector<std::string>{At(world(c.at))});
        // A refusal leaves no trace: no chunk is marked dirty, and neither light nor liquids are
        // touched.
        EXPECT_TRUE(events.empty());
    }
    EXPECT_TRUE(Place({4, 30, 4}, BlockType::Dirt)) << "the layer below the top takes blocks";
}

TEST_F(BlockCatalogueOpsTest, PlacingPlaysTheCreateEffectOfWhatTheCellHeld) {
    // The Stone record has no create effect, so the one found here can only come from the Air that
    // was in the cell. It plays at the cell's centre.
    ASSERT_TRUE(Place({3, 4, 5}, BlockType::Stone));
    auto* effect = engine.FindObjectOfType<Platform::ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(effect->GetTransform().Position(), glm::vec3(3.5f, 4.5f, 5.5f));
}

TEST_F(BlockCatalogueOpsTest, NewWaterReactsWithLavaOrFlows) {
    // Lava is asked first, and only when it leaves the water alone does the flood start, with 3
    // steps.
    ASSERT_TRUE(Place({2, 3, 4}, BlockType::Water));
    EXPECT_TRUE(Has("lava 2 3 4"));
    EXPECT_TRUE(Has("flood 2 3 4 steps 3"));

    // The second half uses another cell and an empty log, so the first water's events cannot
    // satisfy or spoil its checks.
    events.clear();
    liquids.lavaBelow = true;
    ASSERT_TRUE(Place({6, 3, 4}, BlockType::Water));
    EXPECT_TRUE(Has("lava 6 3 4"));
    EXPECT_FALSE(Has("flood 6 3 4 steps 3")) << "the lava took the water";
}

TEST_F(BlockCatalogueOpsTest, WithoutLiquidsNewWaterStaysWhereItIs) {
    IBlockLiquids::Install(nullptr);
    // These are EXPECT checks rather than ASSERT because a failed ASSERT would leave the test
    // before the recorder is installed again.
    EXPECT_TRUE(Place({2, 3, 4}, BlockType::Water));
    EXPECT_EQ(world(2, 3, 4).Type(), BlockType::Water);
    IBlockLiquids::Install(&liquids);
}

TEST_F(BlockCatalogueOpsTest, DestroyingEmptiesTheCellUnlessItIsEmptySpace) {
    struct Case {
        BlockType type;
        bool destroyed;
    };
    const Case cases[] = {
        {BlockType::Water, true}, {BlockType::Stone, true},
        {BlockType::Lava, true},  // indestructible is the caller's test
        {BlockType::Air, false},  {BlockType::Height, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.type)));
        Block& block = world(9, 9, 9);
        block.SetType(c.type);
        events.clear();
        EXPECT_EQ(block.Destroy(200), c.destroyed);
        EXPECT_EQ(block.Type(), c.destroyed ? BlockType::Air : c.type);
        // Cell 9 9 9 lies in chunk 1 1 1. The dirty mark and the neighbour update must appear
        // exactly when the block was removed, so a refused Destroy has no side effects here.
        EXPECT_EQ(Has("dirty 1 1 1"), c.destroyed);
        EXPECT_EQ(Has("neighbor 9 9 9"), c.destroyed);
    }
    EXPECT_FALSE(world(-1, 0, 0).Destroy(200)) << "outside the world";
}

TEST_F(BlockCatalogueOpsTest, TheDestroyEffectPlaysHalfABlockUpThroughTheWorldTransform) {
    Platform::Transform& worldTransform = *world.WorldTransform();
    worldTransform.SetPosition({100, 0, 0});
    worldTransform.SetLocalScale(glm::vec3(2));
    world(3, 4, 5).SetType(BlockType::Stone);
    ASSERT_TRUE(world(3, 4, 5).Destroy(200));
    auto* effect = engine.FindObjectOfType<Platform::ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->IsPlaying());
    // In world space the effect starts from the local point 3.5 5 5.5, the cell's centre raised by
    // half a block. Doubling it and adding 100 to x gives 107 10 11.
    EXPECT_EQ(effect->GetTransform().Position(), glm::vec3(107, 10, 11));
    EXPECT_EQ(effect->GetTransform().LocalScale(), glm::vec3(2));
}

// The selected world names "WorldParticles" as its particle material.
class BlockParticleTintTest : public BlockCatalogueOpsTest {
protected:
    // The material is already built when this body runs, as members are initialised first, and it
    // must be in the assets before the world data is loaded, which looks it up by name. The source
    // function shares ownership of the data, so it stays alive after the constructor returns.
    BlockParticleTintTest() {
        engine.Assets().Add(material);
        std::shared_ptr<const WorldData> data = LoadWorldData(
            "World", R"({"_particlesMaterialAsset": "WorldParticles"})", engine.Assets());
        BlockTypes::SetWorldDataSource([data] { return data; });
    }
    // The source is static, so it is cleared here to keep later tests from tinting their effects
    // with this world's material.
    ~BlockParticleTintTest() override { BlockTypes::SetWorldDataSource({}); }

    std::shared_ptr<Platform::Material> material =
        std::make_shared<Platform::Material>("WorldParticles", "BlockParticle");
};

TEST_F(BlockParticleTintTest, LightGivesTheWorldsParticleMaterialItsBrightness) {
    struct Case {
        std::uint8_t light;
        float brightness;
    };
    // The brightness fits light / 300 with a floor of 0.5: 240 gives 0.8 and 255 gives 0.85, while
    // 90 would give 0.3 and is raised to 0.5. At 150 the quotient is exactly the floor.
    const Case cases[] = {{240, 0.8f}, {90, 0.5f}, {150, 0.5f}, {255, 0.85f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("light " + std::to_string(c.light));
        world(9, 9, 9).SetType(BlockType::Stone);
        ASSERT_TRUE(world(9, 9, 9).Destroy(c.light));
        auto* renderer = engine.FindObjectOfType<Platform::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_EQ(renderer->DrawnMaterials().size(), 1u);
        // The renderer draws the world's material object itself, not a copy, so the tint can be
        // read from the fixture's pointer and is shared by all effects that use it.
        EXPECT_EQ(renderer->DrawnMaterials()[0], material);
        EXPECT_EQ(material->GetColor("_Color"),
                  glm::vec4(c.brightness, c.brightness, c.brightness, 1.0f));
    }
}

TEST_F(BlockParticleTintTest, WithoutLightTheEffectKeepsItsOwnMaterial) {
    // Placing spawns the effect without a light value, so the world's material is neither swapped
    // in nor given a colour.
    ASSERT_TRUE(Place({3, 4, 5}, BlockType::Stone));
    auto* renderer = engine.FindObjectOfType<Platform::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->DrawnMaterials()[0], renderer->GetMaterial());
    EXPECT_FALSE(material->HasColor("_Color"));
}

TEST_F(BlockParticleTintTest, ModelEffectsKeepTheirMaterialButTheWorldsIsStillTinted) {
    auto sparkle = std::make_shared<Platform::Template>(
        "Sparkle3dModel",
        json{{"name", "Sparkle3dModel"},
             {"components",
              {{{"type", "Platform.ParticleEffect"}}, {{"type", "Platform.MeshRenderer"}}}}});
    // Spawns directly from the template, without a record or a change to the block. The effect
    // keeps its own material, yet light 240 still sets 240 / 300 = 0.8 on the world's material.
    Platform::ParticleEffect* effect =
        BlockBase::SpawnBlockParticle(world(1, 1, 1), 240, sparkle, world.WorldTransform(), 0);
    ASSERT_NE(effect, nullptr);
    auto* renderer = effect->Object().GetComponent<Platform::MeshRenderer>();
    EXPECT_EQ(renderer->DrawnMaterials()[0], renderer->GetMaterial());
    EXPECT_EQ(material->GetColor("_Color"), glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
}

TEST_F(BlockParticleTintTest, DestroyEffectShowsTheRecordsDebrisFrame) {
    world(3, 4, 5).SetType(BlockType::Stone);
    ASSERT_TRUE(world(3, 4, 5).Destroy(200));
    auto* effect = engine.FindObjectOfType<Platform::ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    // The start frame is a fraction of the sheet: Puff has 8 x 4 = 32 tiles, so frame 5 of the
    // Stone record becomes 5 / 32.
    EXPECT_FLOAT_EQ(effect->StartFrame(), 5.0f / 32);
    // The particle quads reach the mesh only when a frame runs. The burst of 3 with 4 corners each
    // then gives 12 UVs.
    engine.RunFrame(Frame);
    const Platform::Mesh& mesh = effect->Object().GetComponent<Platform::MeshRenderer>()->GetMesh();
    ASSERT_EQ(mesh.UVs(0).size(), 12u) << "the burst of 3";
    const glm::vec4 frame = Platform::SheetFrameRect(effect->Settings().sheetTiles, 5.0f / 32);
    // x and z of the rectangle are its two vertical edges, y and w its two horizontal ones. Each
    // quad corner must lie on one of each, which proves that the quads show that single tile and
    // not the whole sheet.
    for (const glm::vec2& uv : mesh.UVs(0)) {
        EXPECT_TRUE(uv.x == frame.x || uv.x == frame.z) << uv.x;
        EXPECT_TRUE(uv.y == frame.y || uv.y == frame.w) << uv.y;
    }
}

TEST_F(BlockCatalogueOpsTest, WithoutAWorldTransformNoEffectPlaysAndTheBlockStillGoes) {
    // Effects are placed through this transform, so without it the effect is skipped, but the
    // removal of the block must not depend on that.
    world.SetWorldTransform(nullptr);
    world(3, 4, 5).SetType(BlockType::Stone);
    EXPECT_TRUE(world(3, 4, 5).Destroy(200));
    EXPECT_EQ(world(3, 4, 5).Type(), BlockType::Air);
    EXPECT_EQ(engine.FindObjectOfType<Platform::ParticleEffect>(), nullptr);
    // The other missing input: here the transform is given but the template is null, and the
    // result is null as well.
    EXPECT_EQ(BlockBase::SpawnBlockParticle(world(1, 1, 1), 0, nullptr,
                                            &engine.CreateObject("T").GetTransform(), 0),
              nullptr);
}

TEST_F(BlockCatalogueOpsTest, ModelRoomNeedsWaterAirOrHeightInEveryFillCell) {
    struct Case {
        BlockType above;
        bool room;
    };
    const Case cases[] = {
        {BlockType::Air, true},    {BlockType::Water, true},      {BlockType::Height, true},
        {BlockType::Stone, false}, {BlockType::ModelFill, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(BlockTypeName(c.above)));
        // The door's fill is one cell up, so the test at 4 4 4 looks only at 4 5 4. ModelFill
        // counts as occupied, which keeps two models from sharing a cell.
        world(4, 5, 4).SetType(c.above);
        EXPECT_EQ(world(4, 4, 4).HasEnoughRoomToSpawn3DModel(BlockType::DoorXEast), c.room);
        // Stone has no fill cells, so there is nothing to check and it has room whatever lies
        // above.
        EXPECT_TRUE(world(4, 4, 4).HasEnoughRoomToSpawn3DModel(BlockType::Stone));
    }
    EXPECT_FALSE(world(4, 31, 4).HasEnoughRoomToSpawn3DModel(BlockType::DoorXEast))
        << "outside the world is no room";
    // A block built on its own belongs to no chunk, so its neighbours cannot be looked up and the
    // answer is yes, although the same coordinates in the world just gave no.
    Block loose(BlockType::Air, 4, 31, 4);
    EXPECT_TRUE(loose.HasEnoughRoomToSpawn3DModel(BlockType::DoorXEast)) << "no chunk, no test";
}

TEST_F(BlockCatalogueOpsTest, BlockedFurnitureGoesToTheFirstAnchorThatTakesIt) {
    world(10, 6, 10).SetType(BlockType::Stone);  // no room above the target
    world(10, 5, 11).SetType(BlockType::Stone);  // first anchor occupied: skipped
    std::vector<std::string> reported;
    // The target fails for lack of room, the anchor 10 5 11 is taken, and 10 5 9 with a free cell
    // above it gets the door. The callback runs once, with the cell that was really used, which is
    // not the one asked for.
    EXPECT_TRUE(Place({10, 5, 10}, BlockType::DoorXEast, &reported));
    EXPECT_EQ(reported, std::vector<std::string>{"10 5 9"});
    EXPECT_EQ(world(10, 5, 9).Type(), BlockType::DoorXEast);
    EXPECT_EQ(world(10, 5, 10).Type(), BlockType::Air);
}

TEST_F(BlockCatalogueOpsTest, AnAnchorWithoutRoomIsPassedOverSilently) {
    world(10, 6, 10).SetType(BlockType::Stone);
    // Here the anchor cell itself is free and only its fill cell is blocked. That attempt ends
    // before the callback, so just the second anchor is reported.
    world(10, 6, 11).SetType(BlockType::Stone);  // first anchor has no room above
    std::vector<std::string> reported;
    EXPECT_TRUE(Place({10, 5, 10}, BlockType::DoorXEast, &reported));
    EXPECT_EQ(reported, std::vector<std::string>{"10 5 9"});
}

TEST_F(BlockCatalogueOpsTest, ANestedAttemptWithRoomThatIsRefusedReportsToo) {
    // Anchors (-1, 0) and (+1, 0) of a door at x = 0: the first is outside the world, where
    // there is always room but nothing can be placed; its y offset is ignored.
    world(0, 6, 10).SetType(BlockType::Stone);
    std::vector<std::string> reported;
    // Create succeeds although the first report is a refusal, so a caller cannot take the first
    // reported cell as the place where the door ended up.
    EXPECT_TRUE(Place({0, 5, 10}, BlockType::DoorZNorth, &reported));
    EXPECT_EQ(reported, (std::vector<std::string>{"0 0 0", "1 5 10"}))
        << "the sentinel outside the world, then the anchor that took the door";
    EXPECT_EQ(world(1, 5, 10).Type(), BlockType::DoorZNorth);
}

TEST_F(BlockCatalogueOpsTest, WhenNoAnchorTakesItTheCallbackNamesTheTarget) {
    world(10, 6, 10).SetType(BlockType::Stone);
    world(10, 5, 11).SetType(BlockType::Stone);
    world(10, 5, 9).SetType(BlockType::Stone);
    std::vector<std::string> reported;
    // With two anchors and neither usable there is no single cell to blame, so one report with the
    // original target is made.
    EXPECT_FALSE(Place({10, 5, 10}, BlockType::DoorXEast, &reported));
    EXPECT_EQ(reported, std::vector<std::string>{"10 5 10"});
}

TEST_F(BlockCatalogueOpsTest, ASingleAnchorIsTheCellReportedWhenItFails) {
    // A bed in the top layer: the anchor has room but the layer refuses it.
    world(9, 31, 10).SetType(BlockType::Stone);
    std::vector<std::string> reported;
    // The bed's fill at 9 31 10 is blocked, so its only anchor 11 31 10 is tried. The nested
    // attempt reports that cell when the layer refuses it, and the outer attempt reports it again
    // instead of the target.
    EXPECT_FALSE(Place({10, 31, 10}, BlockType::BedXEast, &reported));
    EXPECT_EQ(reported, (std::vector<std::string>{"11 31 10", "11 31 10"}));
}

TEST_F(BlockCatalogueOpsTest, ANestedRunWithoutRoomIsRefusedWithoutACallback) {
    world(10, 6, 10).SetType(BlockType::Stone);
    int calls = 0;
    // The false marks the attempt as nested. It stops at the missing room and does not go on to
    // the door's own anchors, which would otherwise let attempts call each other without end.
    EXPECT_FALSE(world(10, 5, 10).Create(
        BlockType::DoorXEast, [&calls](Block&) { ++calls; }, false));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(world(10, 5, 9).Type(), BlockType::Air);
}

TEST_F(BlockCatalogueOpsTest, PlacedFurnitureShowsItsCreateEffectAtTheTemplatesSpawnPoint) {
    world.WorldTransform()->SetPosition({100, 0, 0});
    ASSERT_TRUE(Place({10, 5, 10}, BlockType::DoorXEast));
    auto* effect = engine.FindObjectOfType<Platform::ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    // No model has been spawned yet, so the spawn point's offset is taken from the template and
    // added to the cell's centre. The world's shift of 100 then applies, giving 110.5 7 10.75.
    EXPECT_EQ(effect->GetTransform().Position(), glm::vec3(110.5f, 7.0f, 10.75f));
}

TEST_F(BlockCatalogueOpsTest, SpawningAModelMarksItsFillAndRelights) {
    Block& door = world(10, 5, 10);
    door.SetType(BlockType::DoorXEast);
    ASSERT_TRUE(door.Has3DModel());
    door.Spawn3DModel();

    auto* model = dynamic_cast<TestModel*>(door.ModelInstance());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->setupAt, Vector3i(10, 5, 10));
    EXPECT_EQ(model->Type(), BlockType::DoorXEast);
    EXPECT_EQ(model->GetTransform().Position(), glm::vec3(10.5f, 5.5f, 10.5f));
    EXPECT_EQ(world(10, 6, 10).Type(), BlockType::ModelFill);
    // The log is compared whole, so the order is fixed: sky height light first, then flooded
    // light, both with spread 5, and the chunk's dirty mark last, once the light is up to date.
    EXPECT_EQ(events, (std::vector<std::string>{"height 10 5 10 spread 5", "flood 10 5 10 spread 5",
                                                "dirty 1 0 1"}));

    events.clear();
    door.Spawn3DModel();
    EXPECT_TRUE(events.empty()) << "a block that has its model is left alone";
    door.Set3DModelLight();
    // One from Setup during the spawn and one from this call; the ignored second spawn added none.
    EXPECT_EQ(model->lightings, 2);
}

TEST_F(BlockCatalogueOpsTest, WithTheModelPoolDryTheFootprintIsStillMarked) {
    // The first door takes the pool's only model, so the second spawn has none to show. Its fill
    // cell is marked all the same, so the space stays reserved.
    world(10, 5, 10).SetType(BlockType::DoorXEast);
    world(10, 5, 10).Spawn3DModel();
    Block& second = world(20, 5, 20);
    second.SetType(BlockType::DoorXEast);
    second.Spawn3DModel();
    EXPECT_EQ(second.ModelInstance(), nullptr);
    EXPECT_EQ(world(20, 6, 20).Type(), BlockType::ModelFill);
}

TEST_F(BlockCatalogueOpsTest, RemovingAModelClearsTheFillOfTheTypeItWasMadeFor) {
    Block& door = world(10, 5, 10);
    door.SetType(BlockType::DoorXEast);
    door.Spawn3DModel();
    auto* model = dynamic_cast<TestModel*>(door.ModelInstance());
    ASSERT_NE(model, nullptr);
    // The block is Air from here on, so the fill to clear can only be found through the type that
    // the model kept from Setup.
    ASSERT_TRUE(door.Destroy(200));  // the type goes now, the model at the next mesh build
    EXPECT_EQ(world(10, 6, 10).Type(), BlockType::ModelFill);

    events.clear();
    door.Destroy3DModel();
    EXPECT_EQ(door.ModelInstance(), nullptr);
    EXPECT_FALSE(model->Object().ActiveSelf()) << "back in the pool";
    EXPECT_EQ(world(10, 6, 10).Type(), BlockType::Air);
    // The anchor and the freed fill cell both notify their neighbours before the light is redone,
    // this time with spread 10 instead of the 5 used for spawning.
    EXPECT_EQ(events, (std::vector<std::string>{"neighbor 10 5 10", "neighbor 10 6 10",
                                                "height 10 5 10 spread 10",
                                                "flood 10 5 10 spread 10", "dirty 1 0 1"}));
    events.clear();
    // With no model left, a second removal does nothing, so it can be repeated without relighting
    // the chunk.
    door.Destroy3DModel();
    EXPECT_TRUE(events.empty());
}

TEST_F(BlockCatalogueOpsTest, TheDestroyEffectOfASpawnedModelPlaysAtItsSpawnPoint) {
    world.WorldTransform()->SetPosition({100, 0, 0});
    Block& door = world(10, 5, 10);
    door.SetType(BlockType::DoorXEast);
    door.Spawn3DModel();
    ASSERT_TRUE(door.Destroy(200));
    auto* effect = engine.FindObjectOfType<Platform::ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    // x is 10.5 and not 110.5: a spawned model stands at its cell's centre without the world's
    // shift, and the effect takes its position from that live spawn point.
    EXPECT_EQ(effect->GetTransform().Position(), glm::vec3(10.5f, 7.0f, 10.75f));
}

TEST_F(BlockCatalogueOpsTest, RecordLookupsGoThroughTheCatalogue) {
    Block& stone = world(1, 1, 1);
    stone.SetType(BlockType::Stone);
    EXPECT_EQ(stone.TextureUV(), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(stone.DestroyParticle(), puff);
    EXPECT_FALSE(stone.Has3DModel());
    EXPECT_FALSE(stone.CannotAttachBlocks());
    // Changing the type is enough to switch records, as each lookup goes by the block's current
    // type and nothing is kept from Stone.
    stone.SetType(BlockType::DoorXEast);
    EXPECT_EQ(stone.Model(), doorModel);
    EXPECT_EQ(stone.GetModelFillArea(), std::vector<Vector3i>{Vector3i(0, 1, 0)});
    EXPECT_TRUE(stone.CannotAttachBlocks());
    // No record exists for 200. The lookup falls back to Air, which has a create effect but no
    // destroy effect, hence the null.
    stone.SetType(static_cast<BlockType>(200));
    EXPECT_EQ(stone.DestroyParticle(), nullptr) << "the Air record";
}

TEST_F(BlockCatalogueOpsTest, WithoutACatalogueNothingIsFoundOrPlaced) {
    engine.Destroy(catalogue->Object());
    // The frame lets the destruction take effect, after which the static instance is null.
    engine.RunFrame(Frame);
    ASSERT_EQ(BlockTypes::Instance(), nullptr);
    Block& cell = world(1, 1, 1);
    // Lookups without a catalogue give neutral values, a zero UV and an empty fill, and placing is
    // refused with the cell unchanged.
    EXPECT_EQ(cell.TextureTopUV(), glm::vec2(0));
    EXPECT_TRUE(cell.GetModelFillArea().empty());
    EXPECT_FALSE(Place({1, 1, 1}, BlockType::Stone));
    EXPECT_EQ(cell.Type(), BlockType::Air);
}

}  // namespace
}  // namespace VoxelEngine

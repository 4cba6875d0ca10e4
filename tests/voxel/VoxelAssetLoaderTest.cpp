/*
 * Feeds JSON text to the loaders for world data, block lists, NPC lists and particle lists, and
 * checks the objects they build. The fixture's engine has a template source, so names in the text
 * resolve; the error table uses an engine without one, so that a template name there makes the
 * load fail. A failed load gives null and one logged error rather than an exception, which is why
 * the tests assert a result before reading from it.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockBaseList.h"
#include "voxel/BlockRecords.h"
#include "voxel/NPCsData.h"
#include "voxel/ParticlesData.h"
#include "voxel/VoxelAssetLoader.h"
#include "voxel/WorldData.h"

namespace VoxelEngine {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

class VoxelAssetLoaderTest : public ::testing::Test {
protected:
    // The source must be in place before a loader runs, since template names are resolved while
    // the data is loaded.
    VoxelAssetLoaderTest() { engine.Assets().AddSource(Testing::AnyTemplate()); }

    const Platform::AssetTable& Assets() { return engine.Assets(); }

    Platform::Engine engine;
};

// Gives each key a different value, so that two fields swapped in the loader would show up. The
// keys are spelled unevenly, as in _npcAsset, _lowEndnpcAsset and particlesAsset, and must match
// exactly.
TEST_F(VoxelAssetLoaderTest, WorldDataReadsEveryFieldAndKeepsTheFogDefault) {
    auto data = LoadWorldData("Forest", R"({
        "worldId": "forest",
        "_spawnPosition": [96, 20, 96.5],
        "_spawnOrientation": [0, 90, 0],
        "_serializedWorldAsset": "ForestWorld",
        "_opaqueMaterialAsset": "Opaque",
        "_transparentMaterialAsset": "Transparent",
        "_cutoutMaterialAsset": "Cutout",
        "_particlesMaterialAsset": "Particles",
        "_skydomeMaterialAsset": "Sky",
        "_waterColor": [0, 0.3, 0.8, 0.6],
        "_blockSelectionAsset": "Selection",
        "_blockBaseListAsset": "Blocks",
        "_npcAsset": "Npcs",
        "_lowEndnpcAsset": "FewNpcs",
        "particlesAsset": "Ambient"
    })",
                              Assets());
    ASSERT_NE(data, nullptr);
    // The name comes from the loader's first argument; the JSON holds worldId, which is a separate
    // field.
    EXPECT_EQ(data->Name(), "Forest");
    EXPECT_EQ(data->WorldId(), "forest");
    EXPECT_EQ(data->SpawnPosition(), glm::vec3(96, 20, 96.5f));
    EXPECT_EQ(data->SpawnOrientation(), glm::vec3(0, 90, 0));
    // The JSON has no fog key, so this is the value the object starts with and the loader must
    // leave alone.
    EXPECT_EQ(data->FogColor(), glm::vec4(0, 0.682f, 1, 1));
    EXPECT_EQ(data->SerializedWorld(), "ForestWorld");
    EXPECT_EQ(data->OpaqueMaterial(), "Opaque");
    EXPECT_EQ(data->TransparentMaterial(), "Transparent");
    EXPECT_EQ(data->CutoutMaterial(), "Cutout");
    EXPECT_EQ(data->ParticleMaterial(), "Particles");
    EXPECT_EQ(data->SkydomeMaterial(), "Sky");
    // The comparison is exact, so the number parsed from 0.3 has to end up as the same float as
    // the literal 0.3f.
    EXPECT_EQ(data->WaterColor(), glm::vec4(0, 0.3f, 0.8f, 0.6f));
    EXPECT_EQ(data->BlockSelection(), "Selection");
    EXPECT_EQ(data->BlockBaseListAsset(), "Blocks");
    EXPECT_EQ(data->NPCs(), "Npcs");
    EXPECT_EQ(data->LowEndNPCs(), "FewNpcs");
    EXPECT_EQ(data->Particles(), "Ambient");
    EXPECT_TRUE(data->HasNPCs());
    EXPECT_TRUE(data->HasParticles());
}

TEST_F(VoxelAssetLoaderTest, HasNPCsIgnoresTheLowEndListAndHasParticlesNeedsItsReference) {
    // Names just the low-end list. HasNPCs must stay false, so code that wants the low-end list
    // cannot rely on it to tell whether that list is set.
    auto lowEndOnly = LoadWorldData("W", R"({"_lowEndnpcAsset": "FewNpcs"})", Assets());
    ASSERT_NE(lowEndOnly, nullptr);
    EXPECT_FALSE(lowEndOnly->HasNPCs());
    EXPECT_FALSE(lowEndOnly->HasParticles());
    auto emptyNames = LoadWorldData("W", R"({"_npcAsset": "", "particlesAsset": ""})", Assets());
    ASSERT_NE(emptyNames, nullptr);
    EXPECT_FALSE(emptyNames->HasNPCs());
    EXPECT_FALSE(emptyNames->HasParticles());
}

TEST_F(VoxelAssetLoaderTest, TheBlockListPropertyResolvesThroughTheEnginesAssets) {
    auto data = LoadWorldData("W", R"({"_blockBaseListAsset": "Blocks"})", Assets());
    ASSERT_NE(data, nullptr);
    // The world data loads although no asset called Blocks exists yet: the reference is kept as a
    // name and gives null until it can be resolved.
    EXPECT_EQ(data->BlockBaseList(), nullptr);
    auto list = Testing::MakeList({}, "Blocks");
    engine.Assets().Add(list);
    // The same data object now finds the list, so the lookup happens on access and the earlier
    // null was not remembered. The result is the very list that was added, not a copy.
    EXPECT_EQ(data->BlockBaseList(), list);
}

TEST_F(VoxelAssetLoaderTest, BlockListReadsItsItemsInOrderWithTheirRecords) {
    // The two items complement each other: the grass sets textures and particles and leaves out
    // the model fields, while the door does the reverse. Each thereby shows what the other's
    // absent keys default to.
    auto list = LoadBlockBaseList("Blocks", R"({"_list": [
        {"_type": "Grass", "_blockBase": {"_textureTopUV": [0, 0.875], "_textureSideUV": [0.125, 0.875],
         "_textureBottomUV": [0.25, 0.875], "_textureUV": [0.125, 0.875],
         "_createParticle": "BlockParticleCreate", "_destroyParticle": "BlockParticleDestroy",
         "_destroyParticleFrame": 3}},
        {"_type": "DoorXEast", "_blockBase": {"_model": "Model_DoorXEast",
         "_modelFill": [{"x": 0, "y": 1, "z": 0}],
         "_modelPlacements": [{"x": 1, "y": 0, "z": 0}, {"x": -1, "z": 2}],
         "_cannotAttachBlocks": true}}
    ]})",
                                  Assets());
    ASSERT_NE(list, nullptr);
    // Stops the test before the indexing below if an item was dropped.
    ASSERT_EQ(list->List().size(), 2u);
    const BlockBaseListItem& grass = list->List()[0];
    EXPECT_EQ(grass.Type(), BlockType::Grass);
    // All the UVs here are multiples of 1/8, which floats hold exactly, so comparing with == is
    // sound.
    EXPECT_EQ(grass.BlockBase()->TextureTopUV(), glm::vec2(0, 0.875f));
    EXPECT_EQ(grass.BlockBase()->TextureSideUV(), glm::vec2(0.125f, 0.875f));
    EXPECT_EQ(grass.BlockBase()->TextureBottomUV(), glm::vec2(0.25f, 0.875f));
    EXPECT_EQ(grass.BlockBase()->TextureUV(), glm::vec2(0.125f, 0.875f));
    EXPECT_EQ(grass.BlockBase()->CreateParticle()->Name(), "BlockParticleCreate");
    EXPECT_EQ(grass.BlockBase()->DestroyParticle()->Name(), "BlockParticleDestroy");
    EXPECT_EQ(grass.BlockBase()->DestroyParticleFrame(), 3);
    // Without a _model key the record has no model, rather than one with some default name.
    EXPECT_EQ(grass.BlockBase()->Model(), nullptr);

    const BlockBaseListItem& door = list->List()[1];
    EXPECT_EQ(door.Type(), BlockType::DoorXEast);
    EXPECT_EQ(door.BlockBase()->Model()->Name(), "Model_DoorXEast");
    EXPECT_EQ(door.BlockBase()->ModelFill(), (std::vector<Vector3i>{{0, 1, 0}}));
    // The second placement leaves out y, which then reads as 0, giving {-1, 0, 2}.
    EXPECT_EQ(door.BlockBase()->ModelPlacements(), (std::vector<Vector3i>{{1, 0, 0}, {-1, 0, 2}}));
    EXPECT_TRUE(door.BlockBase()->CannotAttachBlocks());
    // Grass has no _cannotAttachBlocks key, so blocks may attach unless a record says otherwise.
    EXPECT_FALSE(grass.BlockBase()->CannotAttachBlocks());
}

TEST_F(VoxelAssetLoaderTest, NpcAndParticleListsNameTheirTemplates) {
    auto npcs = LoadNPCsData("Npcs", R"({"_npcs": ["Sheep", "Villager"]})", Assets());
    ASSERT_NE(npcs, nullptr);
    ASSERT_EQ(npcs->NPCs().size(), 2u);
    // Checking the second entry shows that the order of the JSON array is kept.
    EXPECT_EQ(npcs->NPCs()[1]->Name(), "Villager");
    auto particles = LoadParticlesData("Ambient", R"({"_particles": ["Fireflies"]})", Assets());
    ASSERT_NE(particles, nullptr);
    ASSERT_EQ(particles->Particle().size(), 1u);
    EXPECT_EQ(particles->Particle()[0]->Name(), "Fireflies");
}

TEST(VoxelAssetLoaderErrors, BadDataIsLoggedAndGivesNothing) {
    struct Case {
        std::string name;
        std::string kind;
        std::string json;
        // A part of the expected message, not the whole of it.
        std::string logged;
    };
    // The cases go from text that does not parse, through a wrong overall shape, to single bad
    // values. Keys are case-sensitive, so worldID counts as unknown beside worldId. In block
    // lists, faults in an item's own shape are reported with their path, such as _list[0]._type,
    // while faults inside the records are reported as a number of problems. An offset of 0.5 is
    // refused rather than rounded.
    const Case cases[] = {
        {"not JSON", "WorldData", "{", "not valid JSON"},
        {"not an object", "WorldData", "[1]", "not a JSON object"},
        {"wrong kind", "WorldData", R"({"worldId": 3})", "1 problem(s)"},
        {"unknown key", "WorldData", R"({"worldID": "x"})", "1 problem(s)"},
        {"template not found", "NPCsData", R"({"_npcs": ["Ghost"]})", "1 problem(s)"},
        {"list missing", "BlockBaseList", R"({"list": []})", "one list \"_list\""},
        {"extra key beside the list", "BlockBaseList", R"({"_list": [], "x": 1})",
         "one list \"_list\""},
        {"unknown type", "BlockBaseList", R"({"_list": [{"_type": "Dirtt", "_blockBase": {}}]})",
         "_list[0]._type \"Dirtt\" names no block type"},
        {"type as a number", "BlockBaseList", R"({"_list": [{"_type": 2, "_blockBase": {}}]})",
         "_list[0]._type is not a block type name"},
        {"record missing", "BlockBaseList", R"({"_list": [{"_type": "Dirt"}]})",
         "_list[0]._blockBase is not a record"},
        {"unknown item key", "BlockBaseList",
         R"({"_list": [{"_type": "Dirt", "_blockBase": {}, "_extra": 1}]})",
         "_list[0] is not an object"},
        {"offset of the wrong kind", "BlockBaseList",
         R"({"_list": [{"_type": "Dirt", "_blockBase": {"_modelFill": [{"x": 0.5}]}}]})",
         "1 problem(s) in its records"},
        {"offset with an unknown key", "BlockBaseList",
         R"({"_list": [{"_type": "Dirt", "_blockBase": {"_modelFill": [{"w": 1}]}}]})",
         "1 problem(s) in its records"},
        {"missing model template", "BlockBaseList",
         R"({"_list": [{"_type": "Dirt", "_blockBase": {"_model": "Nowhere"}}]})",
         "1 problem(s) in its records"},
    };
    Platform::Engine engine;  // no templates at all
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each case, so the count below covers this load alone.
        LogCapture log;
        // Starts as true so that a load which assigned nothing would fail the check below.
        bool loaded = true;
        if (c.kind == "WorldData") {
            loaded = LoadWorldData("Bad", c.json, engine.Assets()) != nullptr;
        } else if (c.kind == "NPCsData") {
            // The kind selects the loader and is also part of the expected message. The last
            // branch takes whatever is left, so a case of a further kind needs a branch of its
            // own.
            loaded = LoadNPCsData("Bad", c.json, engine.Assets()) != nullptr;
        } else {
            loaded = LoadBlockBaseList("Bad", c.json, engine.Assets()) != nullptr;
        }
        EXPECT_FALSE(loaded);
        // Exactly one error per failed load: several problems in one asset are summed up in a
        // single line that names its kind and the asset.
        EXPECT_EQ(log.Count(LogLevel::Error, "[Voxel] " + c.kind + " \"Bad\" not loaded: "), 1);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

}  // namespace
}  // namespace VoxelEngine

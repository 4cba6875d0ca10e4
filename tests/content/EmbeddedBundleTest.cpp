/*
 * Loads the built bundle and checks that its worlds, icons, materials and block selections can be
 * found, and that players spawn on the ground. The fixture puts the bundle in the static bundle
 * cache, from where its assets reach the engine's asset table. The tests then walk the catalogue's
 * configs. Where voxels are needed, a world comes either from Generate, which runs a terrain
 * generator over engine frames, or from Unpack, which reads a binary asset. ExpectSpawnAboveGround
 * judges both kinds by the same rule.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <istream>
#include <memory>
#include <set>
#include <string>

#include "assets/AssetBundleCache.h"
#include "assets/RegisterAssetDecoders.h"
#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "content/BuiltContent.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BinaryAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "services/LocalizationAssetLoader.h"
#include "terrain/TerrainComponents.h"
#include "terrain/TerrainGenerator.h"
#include "ui/BlockSelectionData.h"
#include "ui/UiAssetLoader.h"
#include "voxel/BlockBaseList.h"
#include "voxel/BlockRules.h"
#include "voxel/MemoryStreamBuffer.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"

namespace {

using VoxelEngine::BlockType;
using VoxelEngine::World;
using VoxelEngine::WorldData;
using VoxelGame::WorldSelectionConfig;

constexpr const char* BundleName = "voxelplayerworldembedded_v1";

// The built bundle in the bundle cache, mounted in an engine's asset table, with the terrain
// components registered.
class EmbeddedBundleTest : public testing::Test {
protected:
    EmbeddedBundleTest() {
        // Decoders and terrain components are registered first, so that they are known when the
        // bundle's assets are read and its templates instantiated. The fixture is built anew for
        // each test, so the registrations that take no engine are repeated within one process and
        // have to bear that.
        ZivGames::AssetBundleSystem::RegisterAssetDecoders();
        VoxelGame::RegisterUiAssetDecoders();
        VoxelGame::RegisterCatalogueAssetDecoders();
        ZivGames::Localization::RegisterLocalizationAssetDecoders();
        VoxelEngine::RegisterTerrainComponents(engine.Registry());
        ZivGames::AssetBundleSystem::AssetBundleCache::CacheAssetBundle(
            BundleName,
            Platform::AssetBundle::LoadFromFile(Testing::EmbeddedBundleFile(BundleName)));
    }
    ~EmbeddedBundleTest() override {
        // The cache is static and would keep the bundle for the next test. This body runs before
        // the members are destroyed, so the engine still exists while the bundle is unloaded.
        ZivGames::AssetBundleSystem::AssetBundleCache::UnloadAssetBundle(BundleName);
    }

    std::shared_ptr<VoxelGame::WorldSelectionList> Catalogue() {
        return engine.Assets().Find<VoxelGame::WorldSelectionList>("WorldSelectionList");
    }

    // The world a generator template makes, run frame by frame to its end.
    std::unique_ptr<World> Generate(const std::string& templateName) {
        const auto source = engine.Assets().Find<Platform::Template>(templateName);
        if (!source) {
            // ASSERT macros work only in functions returning void, so this helper records the
            // failure itself and returns null, which the caller asserts on.
            ADD_FAILURE() << "no template " << templateName;
            return nullptr;
        }
        auto* generator = engine.Instantiate(*source).GetComponent<VoxelEngine::TerrainGenerator>();
        if (generator == nullptr) {
            ADD_FAILURE() << templateName << " holds no terrain generator";
            return nullptr;
        }
        auto world = std::make_unique<World>("generated", "", 24, 4, 24);
        // Stays in scope to the end of the function and so covers the whole generation.
        Platform::LogCapture quiet;
        // The task fills the world through a reference, so the world must outlive it. The loop
        // below leaves only when the task has ended, before the world is handed to the caller.
        Platform::TaskHandle task = generator->StartTask(generator->CreateWorldFromSeed(*world));
        while (task.IsRunning()) {
            engine.RunFrame(1.0f / 60);
        }
        return world;
    }

    std::unique_ptr<World> Unpack(const std::string& binaryName) {
        const auto packed = engine.Assets().Find<Platform::BinaryAsset>(binaryName);
        if (!packed) {
            ADD_FAILURE() << "no binary asset " << binaryName;
            return nullptr;
        }
        auto world = std::make_unique<World>("packed", binaryName, 24, 4, 24);
        // The stream reads through the buffer, and the buffer is built over the asset's bytes, so
        // the asset, the buffer and the stream all stay in scope until the load is done.
        VoxelEngine::MemoryStreamBuffer buffer(packed->Bytes());
        std::istream stream(&buffer);
        world->LoadFromStream(stream);
        return world;
    }

    Platform::Engine engine;
};

// The spawn cell is free and stands above solid ground, a few cells down at most.
void ExpectSpawnAboveGround(World& world, const glm::vec3& spawn) {
    // floor picks the cell also for negative coordinates: -0.5 belongs to cell -1, while a plain
    // cast would give 0.
    const int x = int(std::floor(spawn.x));
    const int y = int(std::floor(spawn.y));
    const int z = int(std::floor(spawn.z));
    EXPECT_FALSE(VoxelEngine::BlockRules::IsSolid(world(x, y, z).Type()));
    int ground = y - 1;
    // Walks down from the cell below the spawn and stops at -1 at the latest, so no cell with a
    // negative height is read.
    while (ground >= 0 && !VoxelEngine::BlockRules::IsSolid(world(x, ground, z).Type())) {
        --ground;
    }
    // At most two free cells may lie between the spawn cell and the ground. For a spawn at 12.7, y
    // is 12, so ground at 11, 10 or 9 passes and 8 fails.
    EXPECT_GE(ground, y - 3) << "the ground lies at " << ground;
}

TEST_F(EmbeddedBundleTest, CatalogueListsSixWorldsOfThisBundleWithTheirIcons) {
    const auto catalogue = Catalogue();
    ASSERT_NE(catalogue, nullptr);
    ASSERT_EQ(catalogue->Length(), 6);
    std::set<std::string> ids;
    // Collects world and icon guids together, so a guid shared by two worlds, two icons, or a
    // world and an icon makes the set smaller than 6 + 6 = 12.
    std::set<std::string> guids;
    for (WorldSelectionConfig& config : catalogue->Configs()) {
        // Both references must be set before Info is dereferenced below.
        ASSERT_FALSE(config.WorldData().IsEmpty());
        ASSERT_FALSE(config.IconTextureAsset().IsEmpty());
        const auto& world = *config.WorldData().Info();
        const auto& icon = *config.IconTextureAsset().Info();
        SCOPED_TRACE(world.AssetName());
        EXPECT_EQ(world.AssetBundleName(), BundleName);
        EXPECT_EQ(icon.AssetBundleName(), BundleName);
        guids.insert({world.AssetGuid(), icon.AssetGuid()});
        const std::shared_ptr<WorldData> data = config.VoxelWorldData();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Name(), world.AssetName());
        // A second request has to give the same object, not load another one.
        EXPECT_EQ(config.VoxelWorldData(), data) << "kept";
        ids.insert(data->WorldId());
        ASSERT_NE(config.IconTexture(), nullptr);
        EXPECT_EQ(config.IconTexture()->Name(), icon.AssetName());
        EXPECT_GT(config.IconTexture()->Width(), 0);
    }
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_EQ(guids.size(), 12u);
}

TEST_F(EmbeddedBundleTest, EveryWorldFindsItsMaterialsBlockListAndBlockSelection) {
    const auto atlas = engine.Assets().Find<Platform::Texture>("BlockAtlas");
    ASSERT_NE(atlas, nullptr);
    // Pairs a way to read one material name from the world data with the shader that material must
    // use. Lambdas without captures convert to the plain function pointer.
    struct Slot {
        std::string (*name)(const WorldData&);
        std::string shader;
    };
    const Slot slots[] = {
        {[](const WorldData& d) { return d.OpaqueMaterial(); }, "VoxelOpaque"},
        {[](const WorldData& d) { return d.TransparentMaterial(); }, "VoxelTransparent"},
        {[](const WorldData& d) { return d.CutoutMaterial(); }, "VoxelCutout"},
        {[](const WorldData& d) { return d.ParticleMaterial(); }, "BlockParticle"},
        {[](const WorldData& d) { return d.SkydomeMaterial(); }, "Skydome"},
    };
    for (WorldSelectionConfig& config : Catalogue()->Configs()) {
        // The reference stays usable after the returned pointer is gone because the config keeps
        // its world data, which the catalogue test expects too.
        const WorldData& data = *config.VoxelWorldData();
        SCOPED_TRACE(data.Name());
        for (const Slot& slot : slots) {
            const auto material = engine.Assets().Find<Platform::Material>(slot.name(data));
            ASSERT_NE(material, nullptr) << slot.shader;
            EXPECT_EQ(material->ShaderName(), slot.shader);
            // A material may do without a main texture, but one that names it must find it in the
            // asset table.
            if (material->HasTexture("_MainTex")) {
                EXPECT_NE(engine.Assets().Find<Platform::Texture>(material->GetTexture("_MainTex")),
                          nullptr);
            }
        }
        EXPECT_NE(data.BlockBaseList(), nullptr);
        const auto selection =
            engine.Assets().Find<VoxelGame::BlockSelectionData>(data.BlockSelection());
        ASSERT_NE(selection, nullptr);
        // A set keeps one entry per group however many items share it, so its size is the number
        // of different groups.
        std::set<VoxelEngine::BlockGroup> groups;
        for (const VoxelGame::BlockSelectionItem& item : selection->ListOfItems()) {
            groups.insert(VoxelEngine::BlockRules::BlockGroupForType(item.Type()));
            EXPECT_NE(engine.Assets().Find<Platform::Texture>(item.Icon()), nullptr) << item.Icon();
        }
        EXPECT_EQ(groups.size(), 2u) << "basic blocks and furniture";
    }
}

TEST_F(EmbeddedBundleTest, GeneratedWorldsNameTheirGeneratorAndSpawnAboveTheGround) {
    int generated = 0;
    for (WorldSelectionConfig& config : Catalogue()->Configs()) {
        const WorldData& data = *config.VoxelWorldData();
        if (data.TerrainGeneratorAsset().empty()) {
            continue;
        }
        SCOPED_TRACE(data.Name());
        // A world that names a generator carries no packed world, so there is one source for its
        // voxels.
        EXPECT_TRUE(data.SerializedWorld().empty());
        const std::unique_ptr<World> world = Generate(data.TerrainGeneratorAsset());
        ASSERT_NE(world, nullptr);
        ExpectSpawnAboveGround(*world, data.SpawnPosition());
        ++generated;
    }
    // Guards against a loop that skipped everything. Five generated worlds and the one packed
    // world of the next test make up the catalogue's six.
    EXPECT_EQ(generated, 5);
}

TEST_F(EmbeddedBundleTest, PackedWorldHasTreesAndSpawnsAboveTheGround) {
    int packed = 0;
    for (WorldSelectionConfig& config : Catalogue()->Configs()) {
        const WorldData& data = *config.VoxelWorldData();
        if (data.SerializedWorld().empty()) {
            continue;
        }
        SCOPED_TRACE(data.Name());
        const std::unique_ptr<World> world = Unpack(data.SerializedWorld());
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->WorldVisibleSizeX(), 192);
        ExpectSpawnAboveGround(*world, data.SpawnPosition());
        int wood = 0;
        const auto bytes = world->WorldInBytes();
        // Each block takes two bytes, the first being its type. Stepping by two reads offsets 0,
        // 2, 4 and so on, so a second byte that happens to equal Wood is not counted.
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            wood += bytes[i] == std::uint8_t(BlockType::Wood);
        }
        EXPECT_GE(wood, 70) << "ten trees or more";
        ++packed;
    }
    EXPECT_EQ(packed, 1);
}

}  // namespace

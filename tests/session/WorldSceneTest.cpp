#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <iostream>
#include <string>
#include <thread>

#include "assets/AssetBundleCache.h"
#include "assets/RegisterAssetDecoders.h"
#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "common/MessageBroadcaster.h"
#include "common/Messages.h"
#include "content/BuiltContent.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeClassRegistry.h"
#include "platform/io/AppPaths.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/TempFolder.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "player/CharacterSkills.h"
#include "render/TwoState3DModel.h"
#include "scenes/GameComponents.h"
#include "services/PluginAndroid.h"
#include "session/VoxelWorldController.h"
#include "ui/UiAssetLoader.h"
#include "voxel/BlockTypes.h"
#include "voxel/ScopedDataFolder.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"
#include "voxel/WorldFileFormat.h"
#include "voxel/WorldSaveFileController.h"

namespace VoxelGame {
namespace {

using ZivGames::AssetBundleSystem::AssetBundleCache;

constexpr const char* WorldBundle = "voxelplayerworldembedded_v1";
constexpr const char* SceneBundle = "tarrowindscenes";

// The built bundles cached, every component kind of the world scene registered and the packed
// catalogue world "harbour" chosen, as the catalogue leaves them before opening the scene.
class WorldSceneTest : public testing::Test {
protected:
    WorldSceneTest() {
        Platform::DeviceInfo device;
        device.ProcessorCount = 8;
        device.SystemMemorySize = 8192;
        Platform::DeviceInfo::Supply(device);
        Platform::NativeClassRegistry::Register(
            CrashClassName(),
            {{"log", [](const Platform::NativeArguments&) { return Platform::NativeValue{}; }}});
        RegisterGameComponents(engine.Registry());
        ZivGames::AssetBundleSystem::RegisterAssetDecoders();
        RegisterUiAssetDecoders();
        RegisterCatalogueAssetDecoders();
        for (const char* bundle : {WorldBundle, SceneBundle}) {
            AssetBundleCache::CacheAssetBundle(
                bundle, Platform::AssetBundle::LoadFromFile(Testing::EmbeddedBundleFile(bundle)));
        }
    }
    ~WorldSceneTest() override {
        for (const char* bundle : {WorldBundle, SceneBundle}) {
            AssetBundleCache::UnloadAssetBundle(bundle);
        }
        VoxelEngine::BaseWorldController::SetVoxelPlayerData(std::nullopt);
        Platform::NativeClassRegistry::Unregister(CrashClassName());
        Platform::DeviceInfo::Reset();
    }

    void ChooseWorld(const std::string& worldId) {
        const auto catalogue = engine.Assets().Find<WorldSelectionList>("WorldSelectionList");
        ASSERT_NE(catalogue, nullptr);
        WorldSelectionConfig* config = catalogue->FindWorld(worldId);
        ASSERT_NE(config, nullptr) << "no catalogue world " << worldId;
        VoxelEngine::BaseWorldController::SetVoxelPlayerData(*config);
    }

    // Runs frames until the session has built the world.
    bool WaitForWorld(VoxelWorldController& session) {
        // The save file is read on a worker thread, which a busy machine may start late.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!session.FinishedWorldLoad() && std::chrono::steady_clock::now() < deadline) {
            engine.RunFrame(1.0f / 30);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return session.FinishedWorldLoad();
    }

    // The harbour's world scene once its world has loaded; null, with a failure, otherwise.
    VoxelWorldController* OpenHarbour() {
        ChooseWorld("harbour");
        engine.Scenes().LoadScene("TarrowindPlayer");
        auto* session = engine.FindObjectOfType<VoxelWorldController>();
        if (session == nullptr || !WaitForWorld(*session)) {
            ADD_FAILURE() << "the harbour's world did not load";
            return nullptr;
        }
        return session;
    }

    static std::string CrashClassName() {
        return ZivGames::NativePlugins::PluginAndroid::JavaPackageName() +
               ".CrashlyticsPluginBridgeInterface";
    }

    VoxelEngine::ScopedDataFolder folder;
    Platform::LogCapture log;
    Platform::Engine engine;
};

TEST_F(WorldSceneTest, ThePackedSceneLoadsTheChosenWorldAndHandsItOver) {
    ChooseWorld("harbour");
    const std::shared_ptr<VoxelEngine::WorldData> data =
        VoxelEngine::BaseWorldController::SelectedWorldData();
    engine.Scenes().LoadScene("TarrowindPlayer");
    auto* session = engine.FindObjectOfType<VoxelWorldController>();
    Platform::SceneObject* loadingScreen = engine.Find("LoadingScreen");
    ASSERT_TRUE(session && loadingScreen);
    ASSERT_TRUE(WaitForWorld(*session));

    EXPECT_TRUE(log.Contains("[Voxel] Embedded World Loaded in: "));
    for (const Platform::LogLine& line : log.Lines()) {
        EXPECT_NE(line.level, Platform::LogLevel::Error) << line.text;
    }
    EXPECT_EQ(engine.Find("World")->GetTransform().ChildCount(), 24 * 4 * 24);
    const Platform::Camera* camera = Platform::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Platform::Transform& player = *camera->GetTransform().Parent();
    EXPECT_EQ(player.Object().Name(), "Player");
    // Put at the spawn point once the world was built, the body has been falling onto the
    // ground since.
    const glm::vec3 spawn = data->SpawnPosition();
    EXPECT_FLOAT_EQ(player.Position().x, spawn.x);
    EXPECT_FLOAT_EQ(player.Position().z, spawn.z);
    EXPECT_LE(player.Position().y, spawn.y);
    EXPECT_GT(player.Position().y, spawn.y - 2.0f);
    // Facing the spawn orientation, which the body's look keeps.
    const glm::vec3 facing = Platform::EulerRotation(data->SpawnOrientation()) * glm::vec3(0, 0, 1);
    EXPECT_GT(glm::dot(player.Forward(), facing), 0.999f);
    EXPECT_TRUE(engine.Find("PerformanceManager")->ActiveSelf());
    EXPECT_FALSE(loadingScreen->ActiveSelf());
}

// The player's tap places a door on the ground; a tap on the door opens it, which needs the
// scene's object pool for the model and the model's colliders for the ray.
TEST_F(WorldSceneTest, ATapPlacesADoorAndATapOnItOpensIt) {
    VoxelWorldController* session = OpenHarbour();
    ASSERT_NE(session, nullptr);
    auto* skills = engine.FindObjectOfType<Character::CharacterSkills>();
    Platform::Camera* camera = Platform::Camera::Main();
    ASSERT_TRUE(skills && camera);
    camera->SetPixelSize(1000, 1000);
    VoxelEngine::World& world = *session->GetWorld();
    const glm::vec3 eye = camera->GetTransform().Position();
    // A cleared patch of ground three cells ahead.
    const VoxelEngine::Vector3i ground(int(eye.x) + 3, int(eye.y) - 3, int(eye.z));
    for (int x = ground.x - 2; x <= ground.x + 2; ++x) {
        for (int z = ground.z - 2; z <= ground.z + 2; ++z) {
            world(x, ground.y, z).SetType(VoxelEngine::BlockType::Stone);
            for (int y = ground.y + 1; y <= ground.y + 4; ++y) {
                world(x, y, z).SetType(VoxelEngine::BlockType::Air);
            }
            world.RefreshChunkMesh(&world(x, ground.y, z), nullptr);
        }
    }
    engine.RunFrames(5, 1.0f / 30);
    const auto tapAt = [&](const glm::vec3& point) {
        const glm::vec3 forward = glm::normalize(point - camera->GetTransform().Position());
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
        camera->GetTransform().SetRotation(
            glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward)));
        skills->CreateBlockCallback({500, 500});
    };
    Ziv::Broadcaster::MessageBroadcaster::Instance().BroadcastMessage(
        Ziv::Broadcaster::ChangeBlockMessage(VoxelEngine::BlockType::DoorZNorth));
    engine.RunFrames(30, 1.0f / 30);
    tapAt(static_cast<glm::vec3>(ground) + glm::vec3(0.5f, 1.0f, 0.5f));
    engine.RunFrames(5, 1.0f / 30);

    VoxelEngine::Block& door = world(ground + VoxelEngine::Vector3i(0, 1, 0));
    ASSERT_TRUE(VoxelEngine::BlockTypes::Is3DModelOnly(door.Type()));
    auto* model = dynamic_cast<VoxelEngine::TwoState3DModel*>(door.ModelInstance());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->CurrentState(), VoxelEngine::TwoState3DModel::ModelState::First);
    engine.RunFrames(30, 1.0f / 30);
    tapAt(static_cast<glm::vec3>(ground) + glm::vec3(0.5f, 1.5f, 0.5f));
    EXPECT_EQ(model->CurrentState(), VoxelEngine::TwoState3DModel::ModelState::Second);
}

// A tree grown on the spawn point, or a house built over it, holds the body inside blocks whose
// hollow colliders it would fall through: the respawn lifts it above them, and it lands on top.
TEST_F(WorldSceneTest, ARespawnIntoBlocksLiftsThePlayerOntoThem) {
    VoxelWorldController* session = OpenHarbour();
    ASSERT_NE(session, nullptr);
    VoxelEngine::World& world = *session->GetWorld();
    const glm::vec3 spawn = VoxelEngine::BaseWorldController::SelectedWorldData()->SpawnPosition();
    const int x = int(std::floor(spawn.x));
    const int z = int(std::floor(spawn.z));
    const int top = int(std::floor(spawn.y)) + 2;
    for (int y = 1; y <= top; ++y) {
        world(x, y, z).SetType(VoxelEngine::BlockType::Wood);
        world.RefreshChunkMesh(&world(x, y, z), nullptr);
    }
    engine.RunFrames(5, 1.0f / 30);
    Platform::Transform& player = *Platform::Camera::Main()->GetTransform().Parent();
    player.SetPosition({spawn.x, -1.0f, spawn.z});
    engine.RunFrames(90, 1.0f / 30);

    const float foot = player.Position().y - 0.9f;
    EXPECT_GT(foot, top + 1.0f - 0.01f);
    EXPECT_LT(foot, top + 1.2f);
    EXPECT_FLOAT_EQ(player.Position().x, spawn.x);
}

// The harbour's world scene opened over save files of its own.
class WorldSceneSaveTest : public WorldSceneTest {
protected:
    static constexpr std::uint64_t BlockBytes = 192ull * 32 * 192 * 2;

    // A world file of the harbour's size holding stone, cut after `blockBytes` of block data.
    static std::vector<std::uint8_t> StoneWorldFile(std::uint64_t blockBytes = BlockBytes) {
        const auto header = VoxelEngine::WorldFileFormat::EncodeHeader({192, 32, 192});
        std::vector<std::uint8_t> bytes(header.begin(), header.end());
        for (std::uint64_t i = 0; i < blockBytes; i += 2) {
            bytes.push_back(static_cast<std::uint8_t>(VoxelEngine::BlockType::Stone));
            bytes.push_back(200);
        }
        return bytes;
    }
    static std::filesystem::path SaveFile() {
        return VoxelEngine::WorldSaveFileController::FullFilePath("harbour", false, true);
    }
    static std::vector<std::uint8_t> Bytes(const std::filesystem::path& path) {
        return Platform::ReadFileBytes(path).value_or(std::vector<std::uint8_t>{});
    }
    static void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(Platform::WriteFileAtomically(path, bytes));
    }

    // Opens the harbour and waits for its world; the loading screen's notice line, or null.
    const Platform::Ui::Text* OpenHarbourWithNotice() {
        ChooseWorld("harbour");
        engine.Scenes().LoadScene("TarrowindPlayer");
        _session = engine.FindObjectOfType<VoxelWorldController>();
        Platform::SceneObject* notice = engine.Find("LoadingNotice");
        if (_session == nullptr || notice == nullptr || !WaitForWorld(*_session)) {
            ADD_FAILURE() << "the harbour's world did not load";
            return nullptr;
        }
        return notice->GetComponent<Platform::Ui::Text>();
    }

    // The log lines at the level that hold every fragment.
    std::vector<std::string> LinesWith(Platform::LogLevel level,
                                       const std::vector<std::string>& fragments) const {
        std::vector<std::string> found;
        for (const Platform::LogLine& line : log.Lines()) {
            bool all = line.level == level;
            for (const std::string& fragment : fragments) {
                all = all && line.text.find(fragment) != std::string::npos;
            }
            if (all) {
                found.push_back(line.text);
            }
        }
        return found;
    }

    VoxelWorldController* _session = nullptr;
};

// One flipped bit makes the height negative: the file is kept beside itself, after an earlier
// damaged save, and the harbour starts from its packed world.
TEST_F(WorldSceneSaveTest, ASaveThatDoesNotLoadIsKeptAsideAndThePlayerIsTold) {
    std::vector<std::uint8_t> damaged = StoneWorldFile();
    damaged[7] ^= 0x80;
    Write(SaveFile(), damaged);
    const std::filesystem::path earlier = SaveFile().string() + ".damaged";
    Write(earlier, {1, 2, 3});

    const Platform::Ui::Text* notice = OpenHarbourWithNotice();
    ASSERT_NE(notice, nullptr);
    const std::filesystem::path kept = SaveFile().string() + ".damaged.1";
    EXPECT_EQ(Bytes(kept), damaged);
    EXPECT_EQ(Bytes(earlier), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    EXPECT_EQ(LinesWith(Platform::LogLevel::Error, {SaveFile().string() + ":", "negative"}).size(),
              1u);
    EXPECT_EQ(LinesWith(Platform::LogLevel::Warning, {kept.string()}).size(), 1u);
    EXPECT_TRUE(log.Contains("[Voxel] Embedded World Loaded in: "));
    EXPECT_NE(notice->GetText().find("harbour.dat.damaged.1"), std::string::npos)
        << notice->GetText();
    EXPECT_EQ(notice->GetText().find('\n'), std::string::npos);
}

// A save cut inside its block data loads, the rest as dirt, but a copy of it is kept first.
TEST_F(WorldSceneSaveTest, AShortSaveLoadsWithDirtAndACopyIsKept) {
    const std::vector<std::uint8_t> shortSave = StoneWorldFile(BlockBytes / 2);
    Write(SaveFile(), shortSave);

    const Platform::Ui::Text* notice = OpenHarbourWithNotice();
    ASSERT_NE(notice, nullptr);
    const std::filesystem::path kept = SaveFile().string() + ".damaged";
    EXPECT_EQ(Bytes(kept), shortSave);
    EXPECT_EQ(Bytes(SaveFile()), shortSave) << "not yet saved over";
    EXPECT_EQ(LinesWith(Platform::LogLevel::Warning,
                        {SaveFile().string(), std::to_string(BlockBytes / 2), kept.string()})
                  .size(),
              1u);
    EXPECT_FALSE(log.Contains("[Voxel] Embedded World Loaded in: "));
    VoxelEngine::World& world = *_session->GetWorld();
    EXPECT_EQ(world(10, 5, 10).Type(), VoxelEngine::BlockType::Stone);
    EXPECT_EQ(world(10, 5, 150).Type(), VoxelEngine::BlockType::Dirt);
    EXPECT_EQ(world(10, 5, 150).Light(), 51);
    EXPECT_NE(notice->GetText().find("harbour.dat.damaged"), std::string::npos)
        << notice->GetText();
    EXPECT_NE(notice->GetText().find("dirt"), std::string::npos) << notice->GetText();
}

// A tmpfs of its own mounted on a folder while this lives; needs root.
class ScopedTmpfs {
public:
    ScopedTmpfs(const std::filesystem::path& folder, std::uint64_t bytes) : _folder(folder) {
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(bytes);
        _mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~ScopedTmpfs() {
        if (_mounted) {
            ::umount2(_folder.c_str(), MNT_DETACH);
        }
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    bool Mounted() const { return _mounted; }
    bool MakeReadOnly() {
        return ::mount("tmpfs", _folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    std::uint64_t FreeBytes() const {
        struct statvfs status {};
        ::statvfs(_folder.c_str(), &status);
        return std::uint64_t{status.f_bavail} * status.f_frsize;
    }

private:
    std::filesystem::path _folder;
    bool _mounted = false;
};

// Saves that fail on pause and on leaving name the file and the reason, keep the old save whole
// and leave no temporary file; the session remembers the failure for the command's exit.
TEST_F(WorldSceneSaveTest, AFailedSaveIsLoggedAndKeepsTheOldSaveWhole) {
    ASSERT_NE(OpenHarbourWithNotice(), nullptr);
    const Platform::AppPaths original = Platform::AppPaths::Current();
    const bool root = ::geteuid() == 0;
    const std::vector<std::uint8_t> oldSave = StoneWorldFile();
    const Platform::TempFolder cases;
    std::unique_ptr<ScopedTmpfs> disk;
    struct Case {
        std::string name;
        std::string reason;
        // Makes the data folder fail; false when this machine cannot.
        std::function<bool(const std::filesystem::path& data)> prepare;
    };
    const auto saveFolder = [](const std::filesystem::path& data) {
        return data / "Games" / "VoxelGame";
    };
    const Case table[] = {
        // Root writes into any folder, but not onto a read-only mount.
        {"read-only folder", root ? "Read-only file system" : "Permission denied",
         [&](const std::filesystem::path& data) {
             if (root) {
                 disk = std::make_unique<ScopedTmpfs>(saveFolder(data), 8 * BlockBytes);
             }
             Write(saveFolder(data) / "harbour.dat", oldSave);
             if (!root) {
                 std::filesystem::permissions(saveFolder(data), std::filesystem::perms::owner_write,
                                              std::filesystem::perm_options::remove);
                 return true;
             }
             return disk->Mounted() && disk->MakeReadOnly();
         }},
        {"the save path a folder", "Is a directory",
         [&](const std::filesystem::path& data) {
             std::filesystem::create_directories(saveFolder(data) / "harbour.dat");
             return true;
         }},
        {"full disk", "No space left",
         [&](const std::filesystem::path& data) {
             disk = std::make_unique<ScopedTmpfs>(saveFolder(data), BlockBytes + BlockBytes / 2);
             Write(saveFolder(data) / "harbour.dat", oldSave);
             return disk->Mounted();
         }},
        {"the data folder a file", "Not a directory",
         [&](const std::filesystem::path& data) {
             std::ofstream(data) << "not a folder";
             return true;
         }},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path data = cases / c.name;
        if (!c.prepare(data)) {
            std::cout << "[  SKIPPED ] " << c.name << ": needs root to mount a tmpfs"
                      << (root ? " (mount refused)" : "") << "\n";
            disk.reset();
            continue;
        }
        Platform::AppPaths::SetCurrent(Platform::AppPaths(data, cases / "config", cases / "cache"));
        const std::uint64_t free = disk ? disk->FreeBytes() : 0;
        const std::vector<std::uint8_t> before = Bytes(SaveFile());
        log.Clear();
        engine.SetAppPaused(true);
        engine.SetAppPaused(false);

        EXPECT_EQ(LinesWith(Platform::LogLevel::Error,
                            {"[Voxel] World save failed: ", SaveFile().string(), c.reason})
                      .size(),
                  1u)
            << (log.Lines().empty() ? "" : log.Lines().back().text);
        EXPECT_NE(VoxelEngine::BaseWorldController::LastSaveError().find(c.reason),
                  std::string::npos);
        EXPECT_EQ(Bytes(SaveFile()), before);
        EXPECT_FALSE(std::filesystem::exists(
            VoxelEngine::WorldSaveFileController::FullTempFilePath("harbour", false)));
        if (disk) {
            EXPECT_EQ(disk->FreeBytes(), free) << "the partial file is gone";
        }
        disk.reset();
        std::error_code ignored;
        std::filesystem::permissions(saveFolder(data), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }

    // Leaving saves once more: the failure is logged, not swallowed.
    log.Clear();
    for (Platform::Scene* scene : engine.Scenes().LoadedScenes()) {
        engine.Scenes().UnloadScene(*scene);
    }
    engine.RunFrame(0.0f);
    EXPECT_EQ(LinesWith(Platform::LogLevel::Error, {"[Voxel] World save failed: "}).size(), 1u);
    EXPECT_FALSE(log.Contains("[Voxel] World Saved!"));
    EXPECT_FALSE(VoxelEngine::BaseWorldController::LastSaveError().empty());
    Platform::AppPaths::SetCurrent(original);
}

}  // namespace
}  // namespace VoxelGame

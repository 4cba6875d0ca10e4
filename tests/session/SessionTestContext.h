/*
 * Builds a small world scene from JSON, steps it frame by frame and gives tests the means to read
 * the outcome. The constructor fills the process-wide registries and the engine; CreateSession
 * then publishes the chosen world through a static, instantiates the scene and looks up its
 * objects. The RunUntil family carries the session through meshing and hand-over, after which
 * MarkerType, BarProgress and LogIndex read the result. One scene is held at a time, so EndSession
 * comes before the next CreateSession. The destructor resets static state that would otherwise
 * reach the next test in the process.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "common/MessageBroadcaster.h"
#include "platform/assets/BinaryAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeClassRegistry.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "render/PerformanceManagerComponents.h"
#include "render/RenderGameComponents.h"
#include "services/PluginAndroid.h"
#include "session/LoadingScreenController.h"
#include "session/SessionComponents.h"
#include "session/SessionFakes.h"
#include "session/VoxelWorldController.h"
#include "support/ContentFile.h"
#include "terrain/TerrainComponents.h"
#include "voxel/BlockTypes.h"
#include "voxel/ScopedDataFolder.h"
#include "voxel/VoxelAssetLoader.h"
#include "voxel/World.h"
#include "voxel/WorldData.h"
#include "voxel/WorldFileFormat.h"
#include "voxel/WorldSaveFileController.h"

namespace VoxelGame::Testing {

using nlohmann::json;
using VoxelEngine::BlockType;

// A frame of exactly an eighth of a second, so that game time adds up without rounding.
constexpr float Frame = 0.125f;
constexpr const char* WorldId = "testworld";
constexpr const char* PackedWorldName = "PackedTestWorld";
// The cell whose type tells which source a world came from.
constexpr int MarkerCell = 3;

// Tests fill this with designated initializers, which C++ wants in declaration order, so moving a
// field can break their build. saveInterval is in seconds of game time: 2 means 16 frames of
// 0.125.
struct SessionOptions {
    bool forceWorldGeneration = false;
    bool autoSave = false;
    float saveInterval = 60;
    bool packedWorld = false;
    bool npcs = false;
    bool particles = false;
    std::vector<std::string> supportedLanguages = {"en"};
};

// A world scene of 2 x 2 x 2 chunks with the null backends, the chosen world's data set, fake
// player skills, character factory and platform services, the app's folders in a temporary
// folder and the log captured; driven frame by frame.
class SessionTestContext : public ::testing::Test {
protected:
    SessionTestContext() {
        Platform::DeviceInfo::Supply(StrongDevice());
        // The handler captures this and appends to crashCalls, so the destructor has to unregister
        // it before the members go.
        Platform::NativeClassRegistry::Register(CrashClassName(), CrashMethods());
        RegisterComponents();
        engine.Assets().Add(
            Platform::Template::Parse("Chunk", ::Testing::ReadContentFile("templates/Chunk.json")));
        // The services sit outside the world scene, so EndSession leaves them in place and one
        // test can run several sessions against the same fakes.
        Platform::SceneObject& servicesObject = engine.CreateObject("Services");
        services = &servicesObject.AddComponent<FakeServices>();
        analytics = &servicesObject.AddComponent<FakeAnalytics>();
        engine.DontDestroyOnLoad(servicesObject);
    }

    // This body runs before the members are destroyed, so a session that a test left open goes
    // down with the engine, after these calls.
    ~SessionTestContext() override {
        VoxelEngine::BaseWorldController::SetVoxelPlayerData(std::nullopt);
        VoxelEngine::BlockTypes::SetWorldDataSource({});
        Platform::NativeClassRegistry::Unregister(CrashClassName());
        Platform::DeviceInfo::Reset();
    }

    static Platform::DeviceInfo StrongDevice() {
        Platform::DeviceInfo device;
        device.ProcessorCount = 8;
        device.SystemMemorySize = 8192;
        return device;
    }

    // Chooses a catalogue entry for the world "testworld", with a packed world and characters
    // when asked.
    void ChooseWorld(const SessionOptions& options) {
        // Both character assets are named together because the session picks one by the device:
        // "Villagers" on the strong one, "FewVillagers" on one short of memory.
        const json data = {{"worldId", WorldId},
                           {"_spawnPosition", {8.5, 10, 8.5}},
                           {"_spawnOrientation", {0, 90, 0}},
                           {"_serializedWorldAsset", options.packedWorld ? PackedWorldName : ""},
                           {"_npcAsset", options.npcs ? "Villagers" : ""},
                           {"_lowEndnpcAsset", options.npcs ? "FewVillagers" : ""},
                           {"particlesAsset", options.particles ? "AmbientParticles" : ""}};
        WorldSelectionConfig entry;
        entry.SetVoxelWorldData(
            VoxelEngine::LoadWorldData("TestWorldData", data.dump(), engine.Assets()));
        VoxelEngine::BaseWorldController::SetVoxelPlayerData(std::move(entry));
    }

    VoxelWorldController& CreateSession(const SessionOptions& options = {}) {
        ChooseWorld(options);
        const auto scene = Platform::Template::Parse("WorldScene", SceneJson(options).dump());
        root = &engine.Instantiate(*scene);
        player = &root->GetTransform().Find("Player")->Object();
        skills = player->GetComponent<FakeSkills>();
        npcFactory = root->GetTransform().Find("Npcs")->Object().GetComponent<FakeNpcFactory>();
        loadingScreen = &root->GetTransform().Find("LoadingScreen")->Object();
        performance = &root->GetTransform().Find("Performance")->Object();
        session =
            root->GetTransform().Find("Controller")->Object().GetComponent<VoxelWorldController>();
        // Lets the factory note the bar at the very moment it is asked for characters, which a
        // test checking between frames could miss. BarProgress needs loadingScreen, hence the
        // place after the lookups.
        npcFactory->barWhenAsked = [this] { return BarProgress(); };
        return *session;
    }

    // Destroys the world scene, as leaving the world does.
    void EndSession() {
        // The frame after Destroy lets the removal finish before a test looks at the log or the
        // save file. Only root and session are cleared; the other scene pointers, such as player
        // and npcFactory, hold old values until the next CreateSession.
        engine.Destroy(*root);
        engine.RunFrame(Frame);
        root = nullptr;
        session = nullptr;
    }

    // Runs frames until the condition holds; false when it still does not after a while. The
    // save file is read on a worker thread, which a busy machine may start late: each frame
    // gives it a moment.
    bool RunUntil(const std::function<bool()>& done) {
        // The limit is wall-clock time, because game time moves by 0.125 a frame however slowly
        // the worker gets on. The condition is tested first, so one that already holds runs no
        // frame and leaves game time alone.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            engine.RunFrame(Frame);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return true;
    }
    // Stops earlier than RunUntilHandedOver: with characters still to come, the bar stands at 0.75
    // here.
    bool RunUntilMeshed() {
        return RunUntil([this] { return session->WorldLoaded(); });
    }
    bool RunUntilHandedOver() {
        return RunUntil([this] { return session->FinishedWorldLoad(); });
    }

    // How far the loading bar is filled, 0..1.
    float BarProgress() const {
        // Measures the laid-out rectangle, so a width of 600 out of 800 gives 0.75. The lookup
        // goes through loadingScreen, so it needs a live session.
        const auto* bar = loadingScreen->GetTransform()
                              .Find("Bar")
                              ->Object()
                              .GetComponent<Platform::Ui::RectTransform>();
        return bar->ScreenRect().Size().x / ScreenWidth;
    }

    BlockType MarkerType() const {
        return (*session->GetWorld())(MarkerCell, MarkerCell, MarkerCell).Type();
    }

    // A world file of the 2 x 2 x 2 grid, all lit air but the marker cell.
    static std::vector<std::uint8_t> WorldFile(BlockType marker) {
        // Two chunks of 8 cells make 16 per axis; this has to agree with _worldSize in SceneJson.
        const VoxelEngine::WorldFileHeader header{16, 16, 16};
        const auto encoded = VoxelEngine::WorldFileFormat::EncodeHeader(header);
        std::vector<std::uint8_t> bytes(encoded.begin(), encoded.end());
        // Each cell takes two bytes, type then light, so the 4096 cells fill 8192 bytes after the
        // header.
        for (int i = 0; i < 16 * 16 * 16; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(BlockType::Air));
            bytes.push_back(255);
        }
        // 3 + 16 * (3 + 16 * 3) is cell 819, whose type byte lies 1638 bytes past the header. As
        // the coordinate is the same on all three axes, the index does not depend on the axis
        // order.
        const int cell = MarkerCell + 16 * (MarkerCell + 16 * MarkerCell);
        bytes[VoxelEngine::WorldFileFormat::HeaderSize + 2 * cell] =
            static_cast<std::uint8_t>(marker);
        return bytes;
    }
    static std::filesystem::path SaveFile() {
        return VoxelEngine::WorldSaveFileController::FullFilePath(WorldId, false, true);
    }
    static void WriteSaveFile(BlockType marker) {
        std::filesystem::create_directories(SaveFile().parent_path());
        const std::vector<std::uint8_t> bytes = WorldFile(marker);
        // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
        // statement, so the file is complete on return.
        std::ofstream(SaveFile(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void AddPackedWorld(BlockType marker) {
        engine.Assets().Add(
            std::make_shared<Platform::BinaryAsset>(PackedWorldName, WorldFile(marker)));
    }

    // Where the line containing the fragment was logged; -1 when it was not.
    int LogIndex(std::string_view fragment) const {
        const auto& lines = log.Lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The first match wins, and indices count from the last log.Clear(), so a test running
            // several sessions clears the log between them.
            if (lines[i].text.find(fragment) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // One entry per native call, the method name followed by its arguments: "a" and "b" give "log
    // a b".
    std::vector<std::string> crashCalls;
    // Members are destroyed in reverse order, so the engine goes first, while the folder, the log
    // and crashCalls still exist. Keep engine declared below them.
    VoxelEngine::ScopedDataFolder folder;
    Platform::LogCapture log;
    Platform::Engine engine;
    FakeServices* services = nullptr;
    FakeAnalytics* analytics = nullptr;
    Platform::SceneObject* root = nullptr;
    Platform::SceneObject* player = nullptr;
    Platform::SceneObject* loadingScreen = nullptr;
    Platform::SceneObject* performance = nullptr;
    FakeSkills* skills = nullptr;
    FakeNpcFactory* npcFactory = nullptr;
    VoxelWorldController* session = nullptr;

private:
    static constexpr float ScreenWidth = 800;

    void RegisterComponents() {
        Platform::ComponentRegistry& registry = engine.Registry();
        Platform::RegisterRenderComponents(registry);
        Platform::Ui::RegisterUiComponents(registry);
        VoxelEngine::RegisterRenderGameComponents(registry);
        VoxelEngine::RegisterPerformanceManagerComponents(registry);
        VoxelEngine::RegisterTerrainComponents(registry);
        RegisterSessionComponents(registry);
        registry.Register<FakeSkills>();
        registry.Register<FallingBody>();
        registry.Register<FakeNpcFactory>();
    }

    static json Component(const std::string& type, json fields = json::object()) {
        return {{"type", type}, {"fields", std::move(fields)}};
    }

    // Objects carry a name for Transform::Find and an id for the fields of other components:
    // CreateSession finds "World", while _worldTransform refers to "world". nlohmann::json turns a
    // brace list into an object only if each element is a pair starting with a string; other lists
    // become arrays, as {2, 30, 2} does for the position.
    static json SceneJson(const SessionOptions& options) {
        json controller = {{"_terrainGenerator", "generator"},
                           {"_chunkTemplate", "Chunk"},
                           {"_worldTransform", "world"},
                           {"_forceWorldGeneration", options.forceWorldGeneration},
                           {"_worldSize", {{"x", 2}, {"y", 2}, {"z", 2}}},
                           {"_autoSaveWorld", options.autoSave},
                           {"_saveInterval", options.saveInterval},
                           {"_character", "player"},
                           {"_loadingScreen", "loading"},
                           {"_supportedLanguages", options.supportedLanguages},
                           {"_performanceManager", "performance"},
                           {"_particlesFactory", "particles"}};
        // The factory object is in the scene either way, so CreateSession can look it up; this
        // link alone decides whether the session asks it for characters.
        if (options.npcs) {
            controller["_npcFactory"] = "npcs";
        }
        // Anchors from 0 to 1 with no extra size stretch the bar over its parent, so its width can
        // be read as a share of the screen.
        const json bar = {
            {"name", "Bar"},
            {"id", "bar"},
            {"components",
             {Component("Platform.Ui.RectTransform",
                        {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}),
              Component("Platform.Ui.Image")}}};
        // The generator's _dirtHeight of 4 puts the marker cell, at height 3, inside the dirt,
        // which is how WorldLoadTest recognises a generated world.
        return {{"name", "WorldScene"},
                {"children",
                 {{{"name", "World"}, {"id", "world"}},
                  {{"name", "Generator"},
                   {"id", "generator"},
                   {"components",
                    {Component("VoxelEngine.PlaneTerrainGenerator",
                               {{"_seed", "Test"}, {"_dirtHeight", 4}})}}},
                  {{"name", "Player"},
                   {"id", "player"},
                   {"position", {2, 30, 2}},
                   {"components",
                    {Component("VoxelGame.Testing.FallingBody"),
                     Component("VoxelGame.Testing.FakeSkills")}}},
                  {{"name", "Particles"},
                   {"id", "particles"},
                   {"components", {Component("VoxelGame.ParticleFactory")}}},
                  {{"name", "Npcs"},
                   {"id", "npcs"},
                   {"components", {Component("VoxelGame.Testing.FakeNpcFactory")}}},
                  {{"name", "Performance"},
                   {"id", "performance"},
                   {"active", false},
                   {"components", {Component("VoxelEngine.PerformanceManager")}}},
                  {{"name", "LoadingScreen"},
                   {"id", "loading"},
                   {"active", false},
                   {"components",
                    {Component("Platform.Ui.Canvas"), Component("Platform.Ui.CanvasGroup"),
                     Component("VoxelGame.LoadingScreenController",
                               {{"canvasGroup", "loading"}, {"_progressImage", "bar"}})}},
                   {"children", {bar}}},
                  {{"name", "Controller"},
                   {"components", {Component("VoxelGame.VoxelWorldController", controller)}}}}}};
    }

    static std::string CrashClassName() {
        return ZivGames::NativePlugins::PluginAndroid::JavaPackageName() +
               ".CrashlyticsPluginBridgeInterface";
    }
    Platform::NativeMethods CrashMethods() {
        return {{"log", [this](const Platform::NativeArguments& arguments) {
                     std::string call = "log";
                     for (const Platform::NativeValue& argument : arguments) {
                         // std::get throws std::bad_variant_access for an argument that is not a
                         // string, so the handler takes string arguments only.
                         call += " " + std::get<std::string>(argument);
                     }
                     crashCalls.push_back(call);
                     return Platform::NativeValue{};
                 }}};
    }
};

}  // namespace VoxelGame::Testing

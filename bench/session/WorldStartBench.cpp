#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "assets/AssetBundleCache.h"
#include "assets/RegisterAssetDecoders.h"
#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/AppPaths.h"
#include "scenes/GameComponents.h"
#include "services/PluginAndroid.h"
#include "session/VoxelWorldController.h"
#include "ui/UiAssetLoader.h"
#include "voxel/WorldData.h"

namespace {

namespace fs = std::filesystem;
using ZivGames::AssetBundleSystem::AssetBundleCache;

const fs::path Bundles = fs::path(TARROWIND_BUILD_PACKAGED_DATA) / "EmbeddedAssetBundles" / "1.3.1";
constexpr const char* WorldId = "island";

// The built-in bundles open, a data folder of its own, the catalogue's island chosen.
class WorldStart {
public:
    WorldStart() : _folder(fs::temp_directory_path() / "tarrowind-world-start-bench") {
        fs::remove_all(_folder);
        Platform::AppPaths::SetCurrent(
            Platform::AppPaths(_folder / "data", _folder / "config", _folder / "cache"));
        VoxelGame::RegisterGameComponents(_engine.Registry());
        ZivGames::AssetBundleSystem::RegisterAssetDecoders();
        VoxelGame::RegisterUiAssetDecoders();
        VoxelGame::RegisterCatalogueAssetDecoders();
        ZivGames::NativePlugins::PluginAndroid::RegisterNativeClasses();
        for (const char* bundle : {"voxelplayerworldembedded_v1", "tarrowindscenes"}) {
            AssetBundleCache::CacheAssetBundle(
                bundle, Platform::AssetBundle::LoadFromFile(Bundles / bundle));
        }
    }
    ~WorldStart() { fs::remove_all(_folder); }

    // Opens the world scene and runs frames until the world is built: loaded, meshed, with its
    // colliders and models. False when it never is.
    bool Open() {
        Choose();
        _engine.Scenes().LoadScene("TarrowindPlayer");
        auto* session = _engine.FindObjectOfType<VoxelGame::VoxelWorldController>();
        for (int frame = 0; frame < 100000 && session != nullptr; ++frame) {
            if (session->WorldLoaded()) {
                return true;
            }
            _engine.RunFrame(1.0f / 60.0f);
        }
        return false;
    }
    // Leaves the scene, which saves the world.
    void Leave() {
        for (Platform::Scene* scene : _engine.Scenes().LoadedScenes()) {
            _engine.Scenes().UnloadScene(*scene);
        }
        _engine.RunFrame(0.0f);
    }

private:
    void Choose() {
        auto list = _engine.Assets().Find<VoxelGame::WorldSelectionList>("WorldSelectionList");
        VoxelEngine::BaseWorldController::SetVoxelPlayerData(*list->FindWorld(WorldId));
    }

    fs::path _folder;
    Platform::Engine _engine;
};

// From opening the world scene to the first playable frame of the catalogue's island, loaded
// from its save file (written by a first visit, outside the timing). Includes the session's
// one-second start wait as 60 idle frames.
void BM_WorldSceneToFirstPlayableFrameFromSaveFile(benchmark::State& state) {
    const Platform::LogCapture quiet;
    WorldStart start;
    if (!start.Open()) {
        state.SkipWithError("the world scene never finished building the world");
        return;
    }
    start.Leave();
    for (auto _ : state) {
        if (!start.Open()) {
            state.SkipWithError("the world scene never finished building the world");
            break;
        }
        state.PauseTiming();
        start.Leave();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WorldSceneToFirstPlayableFrameFromSaveFile)->Unit(benchmark::kMillisecond);

}  // namespace

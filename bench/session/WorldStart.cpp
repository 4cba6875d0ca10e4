/*
 * Builds a private engine for benchmarks and drives it frame by frame into a playable world and
 * out again. The constructor points the application paths at a temporary folder, registers
 * components and decoders, then caches the bundles that later lookups draw on. Open and Leave can
 * then alternate on one instance, with saves kept in that folder between visits until destruction.
 */
#include "WorldStart.h"

#include <string>

#include "assets/AssetBundleCache.h"
#include "assets/RegisterAssetDecoders.h"
#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "platform/assets/AssetBundle.h"
#include "platform/io/AppPaths.h"
#include "scenes/GameComponents.h"
#include "services/LocalizationAssetLoader.h"
#include "services/PluginAndroid.h"
#include "session/VoxelWorldController.h"
#include "ui/UiAssetLoader.h"
#include "voxel/WorldData.h"

namespace {

namespace fs = std::filesystem;
using ZivGames::AssetBundleSystem::AssetBundleCache;

const fs::path Bundles = fs::path(TARROWIND_BUILD_PACKAGED_DATA) / "EmbeddedAssetBundles" / "1.3.1";
constexpr const char* WorldId = "island";
constexpr const char* WorldScene = "TarrowindPlayer";
// Bounds the wait in Open: at 1/60 second a frame, 100000 frames are about 1667 simulated seconds.
constexpr int MaxFramesToBuild = 100000;
constexpr float FrameSeconds = 1.0f / 60.0f;

}  // namespace

WorldStart::WorldStart() : _folder(fs::temp_directory_path() / "tarrowind-world-start-bench") {
    // The folder name is fixed, so a run that ended without its destructor may have left files
    // here.
    fs::remove_all(_folder);
    Platform::AppPaths::SetCurrent(
        Platform::AppPaths(_folder / "data", _folder / "config", _folder / "cache"));
    VoxelGame::RegisterGameComponents(_engine.Registry());
    ZivGames::AssetBundleSystem::RegisterAssetDecoders();
    VoxelGame::RegisterUiAssetDecoders();
    VoxelGame::RegisterCatalogueAssetDecoders();
    ZivGames::Localization::RegisterLocalizationAssetDecoders();
    ZivGames::NativePlugins::PluginAndroid::RegisterNativeClasses();
    for (const char* bundle : {"voxelplayerworldembedded_v1", "tarrowindscenes"}) {
        AssetBundleCache::CacheAssetBundle(bundle,
                                           Platform::AssetBundle::LoadFromFile(Bundles / bundle));
    }
}

WorldStart::~WorldStart() {
    fs::remove_all(_folder);
}

bool WorldStart::Open() {
    // The selection is made through a static call, so it can precede the scene and its controller.
    Choose();
    _engine.Scenes().LoadScene(WorldScene);
    auto* session = _engine.FindObjectOfType<VoxelGame::VoxelWorldController>();
    // Loading is tested before each frame, so an already loaded world costs none; without a
    // controller the loop is skipped and Open returns false.
    for (int frame = 0; frame < MaxFramesToBuild && session != nullptr; ++frame) {
        if (session->WorldLoaded()) {
            return true;
        }
        _engine.RunFrame(FrameSeconds);
    }
    return false;
}

void WorldStart::Leave() {
    for (Platform::Scene* scene : _engine.Scenes().LoadedScenes()) {
        _engine.Scenes().UnloadScene(*scene);
    }
    _engine.RunFrame(0.0f);
}

void WorldStart::Choose() {
    auto list = _engine.Assets().Find<VoxelGame::WorldSelectionList>("WorldSelectionList");
    VoxelEngine::BaseWorldController::SetVoxelPlayerData(*list->FindWorld(WorldId));
}

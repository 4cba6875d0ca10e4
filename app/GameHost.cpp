#include "GameHost.h"

#include <fmt/format.h>

#include <chrono>
#include <vector>

#include "DefaultBlockList.h"
#include "assets/RegisterAssetDecoders.h"
#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/DesktopBinding.h"
#include "platform/input/Window.h"
#include "platform/io/AppPaths.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/WindowTarget.h"
#include "scenes/GameComponents.h"
#include "services/LocalizationAssetLoader.h"
#include "services/PluginAndroid.h"
#include "session/BaseWorldController.h"
#include "ui/UiAssetLoader.h"
#include "voxel/WorldData.h"
#include "voxel/WorldSaveFileController.h"

namespace Tarrowind {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* WorldBundle = "voxelplayerworldembedded_v1";
constexpr const char* SceneBundle = "tarrowindscenes";
constexpr const char* WorldScene = "TarrowindPlayer";
// The game's target frame rate: the length of a headless frame, and the pace of a window whose
// swap does not wait for the display.
constexpr int TargetFrameRate = 60;
constexpr float HeadlessFrame = 1.0f / TargetFrameRate;

}  // namespace

GameHost::GameHost(const GameOptions& options)
    : _settings(Platform::AppPaths::Current().SettingsFile()),
      _headless(options.headless),
      _worldId(options.worldId) {
    VoxelGame::RegisterGameComponents(_engine.Registry());
    ZivGames::AssetBundleSystem::RegisterAssetDecoders();
    VoxelGame::RegisterUiAssetDecoders();
    VoxelGame::RegisterCatalogueAssetDecoders();
    ZivGames::Localization::RegisterLocalizationAssetDecoders();
    ZivGames::NativePlugins::PluginAndroid::RegisterNativeClasses();
    OpenBuiltinBundle(WorldBundle);
    OpenBuiltinBundle(SceneBundle);
    // An unknown world, or one open in another process, fails before any window or sound opens.
    LockWorld(CatalogueWorld());
    if (!_headless) {
        StartWindow(options);
    }
    Platform::AudioSystem::Start(_headless ? Platform::AudioSystem::Kind::Null
                                           : Platform::AudioSystem::Kind::OpenAl);
    _engine.inputStage = [this] { PollInput(); };
}

GameHost::~GameHost() {
    _engine.inputStage = nullptr;
    _engine.renderStage = nullptr;
}

void GameHost::StartWindow(const GameOptions& options) {
    Platform::WindowOptions window;
    window.size = options.size;
    window.fullscreen = options.fullscreen;
    _window = std::make_unique<Platform::Window>(window, _engine, _keyboard, _ui.Pointers());
    // The touch controls read the left mouse button as a finger: tap, hold and drag to look.
    _window->Events().SetMouseAsTouch(true);
    _target = std::make_unique<Platform::GL::WindowTarget>(*_window);
    _renderer = std::make_unique<Platform::GL::SceneRenderer>(_engine, &_ui);
    _renderer->Install(*_target);
    _binding = std::make_unique<Platform::DesktopBinding>(_settings);
    const int pace =
        Platform::FramePacer::RateFor(_window->Vsync(), _window->RefreshRate(), TargetFrameRate);
    _pacer.SetFrameRate(pace);
    Platform::Log::Info("[Window] frames paced to {} a second", pace);
}

VoxelGame::WorldSelectionConfig GameHost::CatalogueWorld() {
    auto list = _engine.Assets().Find<VoxelGame::WorldSelectionList>("WorldSelectionList");
    if (list == nullptr) {
        throw ContentError("the built-in bundle has no world catalogue");
    }
    VoxelGame::WorldSelectionConfig* config = list->FindWorld(_worldId);
    if (config == nullptr) {
        throw ContentError(fmt::format("no catalogue world {} (there are: {})", _worldId,
                                       fmt::join(list->WorldIds(), ", ")));
    }
    return *config;
}

void GameHost::LockWorld(VoxelGame::WorldSelectionConfig config) {
    if (const auto& data = config.VoxelWorldData()) {
        _worldLock.emplace(
            VoxelEngine::WorldSaveFileController::FullFilePath(data->WorldId(), false, true),
            data->WorldId());
    }
}

void GameHost::OpenWorld() {
    VoxelEngine::BaseWorldController::SetVoxelPlayerData(CatalogueWorld());
    _engine.Scenes().LoadScene(WorldScene);
}

void GameHost::PollInput() {
    if (_window != nullptr) {
        _window->PumpEvents();
        _ui.SetScreenSize(_window->PixelSize());
    }
    _ui.Update();
    if (_binding != nullptr) {
        _binding->Update(_engine.Input(), _keyboard, _window->Events().Mouse());
    }
}

bool GameHost::ShouldQuit() const {
    return _window != nullptr && _window->QuitRequested();
}

void GameHost::Run(int frames) {
    Clock::time_point last = Clock::now();
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        if (ShouldQuit()) {
            break;
        }
        float delta = HeadlessFrame;
        if (!_headless) {
            const Clock::time_point now = Clock::now();
            delta = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        _engine.RunFrame(delta);
        if (_window != nullptr) {
            _window->SwapBuffers();
            _pacer.EndFrame();
        }
    }
    LeaveScenes();
}

void GameHost::LeaveScenes() {
    for (Platform::Scene* scene : _engine.Scenes().LoadedScenes()) {
        _engine.Scenes().UnloadScene(*scene);
    }
    _engine.RunFrame(0.0f);
    VoxelEngine::BaseWorldController::SetVoxelPlayerData(std::nullopt);
}

}  // namespace Tarrowind

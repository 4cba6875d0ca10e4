/*
 * Sets up the engine with the game's components and assets, opens a world or a start scene, and
 * drives frames until something ends the run. The constructor comes first, then OpenWorld or
 * OpenStartScene, then Run, which finishes by unloading the scenes. The engine's input stage calls
 * PollInput, which takes events from the window or a recording and passes them to the UI and the
 * input binding. _playing and _playedFrames tie these together: they say when the world became
 * playable and how many frames have run since, which the frame limit and the recording both count
 * by.
 */
#include "GameHost.h"

#include <fmt/format.h>

#include <chrono>
#include <stdexcept>
#include <vector>

#include "DefaultBlockList.h"
#include "RecordedPlay.h"
#include "assets/RegisterAssetDecoders.h"
#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/input/DesktopBinding.h"
#include "platform/input/Window.h"
#include "platform/io/AppPaths.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/WindowTarget.h"
#include "scenes/GameComponents.h"
#include "services/LocalizationAssetLoader.h"
#include "services/PluginAndroid.h"
#include "session/BaseWorldController.h"
#include "session/VoxelWorldController.h"
#include "ui/UiAssetLoader.h"
#include "voxel/WorldData.h"
#include "voxel/WorldSaveFileController.h"

namespace Tarrowind {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* WorldBundle = "voxelplayerworldembedded_v1";
constexpr const char* SceneBundle = "tarrowindscenes";
constexpr const char* WorldScene = "TarrowindPlayer";
constexpr const char* SceneLoaderTemplate = "SceneLoader";
// The game's target frame rate: the length of a headless frame, and the pace of a window whose
// swap does not wait for the display.
constexpr int TargetFrameRate = 60;
constexpr float HeadlessFrame = 1.0f / TargetFrameRate;
// Ten minutes of headless frames: a world that takes longer never loads.
constexpr int LoadingFrameLimit = 36000;

}  // namespace

GameHost::GameHost(const GameOptions& options)
    : _settings(Platform::AppPaths::Current().SettingsFile()),
      _headless(options.headless),
      _startScene(options.startScene) {
    // Component kinds and asset decoders are registered before the bundles open and before the
    // catalogue is searched, so that their content can be decoded when it is asked for.
    VoxelGame::RegisterGameComponents(_engine.Registry());
    ZivGames::AssetBundleSystem::RegisterAssetDecoders();
    VoxelGame::RegisterUiAssetDecoders();
    VoxelGame::RegisterCatalogueAssetDecoders();
    ZivGames::Localization::RegisterLocalizationAssetDecoders();
    ZivGames::NativePlugins::PluginAndroid::RegisterNativeClasses();
    OpenBuiltinBundle(WorldBundle);
    OpenBuiltinBundle(SceneBundle);
    // An unknown world, or one open in another process, fails before any window or sound opens.
    if (_startScene.empty()) {
        _world = CatalogueWorld(options.worldId);
        LockWorld(*_world);
    }
    // A replay wins when both options are set, and nothing is recorded then.
    if (options.replay) {
        _recordedPlay = std::make_unique<RecordedPlay>(*options.replay);
    } else if (!options.recordFile.empty()) {
        _recordedPlay = std::make_unique<RecordedPlay>(options.recordFile);
    }
    if (!_headless) {
        StartWindow(options);
    } else if (_recordedPlay != nullptr) {
        // A headless run without a recording gets neither a window nor events, so Events() stays
        // null for it.
        StartWindowlessInput();
    }
    Platform::AudioSystem::Start(_headless ? Platform::AudioSystem::Kind::Null
                                           : Platform::AudioSystem::Kind::OpenAl);
    // Captures this, so the host must stay at one address; its copy operations are deleted and the
    // destructor clears the stage.
    _engine.inputStage = [this] { PollInput(); };
}

// The stages are cleared before any member goes. Members are destroyed in reverse order, so the
// window, UI and binding die before _engine, and a stage called during the engine's own teardown
// would reach dead objects.
GameHost::~GameHost() {
    _engine.inputStage = nullptr;
    _engine.renderStage = nullptr;
}

// The steps depend on each other: the target is built on the window, and the renderer is then
// installed on the target.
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
    // Uses the vsync state and refresh rate the window really got, so it cannot be worked out
    // before the window exists.
    const int pace =
        Platform::FramePacer::RateFor(_window->Vsync(), _window->RefreshRate(), TargetFrameRate);
    _pacer.SetFrameRate(pace);
    Platform::Log::Info("[Window] frames paced to {} a second", pace);
}

// The window's events and the keyboard and mouse binding without a window, for a replay.
void GameHost::StartWindowlessInput() {
    _windowlessEvents =
        std::make_unique<Platform::WindowEvents>(_engine, _keyboard, _ui.Pointers());
    _windowlessEvents->SetMouseAsTouch(true);  // as the window's
    _binding = std::make_unique<Platform::DesktopBinding>(_settings);
}

VoxelGame::WorldSelectionConfig GameHost::CatalogueWorld(const std::string& worldId) {
    auto list = _engine.Assets().Find<VoxelGame::WorldSelectionList>("WorldSelectionList");
    if (list == nullptr) {
        throw ContentError("the built-in bundle has no world catalogue");
    }
    VoxelGame::WorldSelectionConfig* config = list->FindWorld(worldId);
    if (config == nullptr) {
        throw ContentError(fmt::format("no catalogue world {} (there are: {})", worldId,
                                       fmt::join(list->WorldIds(), ", ")));
    }
    // Returned by value, so the host has its own config after the local list pointer is gone.
    return *config;
}

// A world without voxel data has no save to guard and takes no lock. Otherwise the lock goes by
// the path of the save file for the world's id.
void GameHost::LockWorld(VoxelGame::WorldSelectionConfig& world) {
    if (const auto& data = world.VoxelWorldData()) {
        _worldLock.emplace(
            VoxelEngine::WorldSaveFileController::FullFilePath(data->WorldId(), false, true),
            data->WorldId());
    }
}

// Needs _world, which the constructor fills only when there is no start scene. The world is handed
// over before the load, so that it is in place when the scene starts.
void GameHost::OpenWorld() {
    VoxelEngine::BaseWorldController::SetVoxelPlayerData(*_world);
    _engine.Scenes().LoadScene(WorldScene);
}

void GameHost::OpenStartScene() {
    const auto loader = _engine.Assets().Find<Platform::Template>(SceneLoaderTemplate);
    if (loader == nullptr) {
        throw ContentError("the built-in bundles have no scene loader");
    }
    // Created before the start scene is loaded, so the loader is already there when that scene
    // opens.
    _engine.Instantiate(*loader);
    Platform::Log::Info("[GameHost] Opening the start scene {}", _startScene);
    _engine.Scenes().LoadScene(_startScene);
}

void GameHost::PollInput() {
    // LeaveScenes runs one more frame after unloading; input must neither be recorded nor reach
    // the game in it.
    if (_leaving) {
        return;
    }
    if (_recordedPlay != nullptr) {
        // The window may be null here but Events() is not: with a recording, the constructor
        // starts either a window or windowless events.
        _recordedPlay->Poll(_window.get(), *Events(), PlayedFrame());
    } else if (_window != nullptr) {
        _window->PumpEvents();
    }
    // Size and scale are set before the UI update, so a resized window takes effect in the same
    // frame.
    if (Platform::WindowEvents* events = Events()) {
        _ui.SetScreenSize(events->PixelSize());
        _ui.SetInterfaceScale(
            {Platform::Ui::PixelDensity(events->WindowSize(), events->PixelSize()),
             Platform::Ui::PlayerScale(_settings)});
    }
    _ui.Update();
    if (_binding != nullptr) {
        // A binding is created only together with a window or windowless events, so Events() needs
        // no test here.
        _binding->Update(_engine.Input(), _keyboard, Events()->Mouse());
    }
}

Platform::WindowEvents* GameHost::Events() {
    return _window != nullptr ? &_window->Events() : _windowlessEvents.get();
}

// The frame being played, counted from the first frame of the loaded world.
std::optional<int> GameHost::PlayedFrame() const {
    // Empty while loading, which lets the recording tell loading frames apart from played frame 0.
    return _playing ? std::optional(_playedFrames) : std::nullopt;
}

// Having no session controller, as before the world scene is up, counts as not playable rather
// than as an error.
bool GameHost::WorldPlayable() const {
    const auto* session = _engine.FindObjectOfType<VoxelGame::VoxelWorldController>();
    return session != nullptr && session->FinishedWorldLoad();
}

// Nothing ends while the world is loading. With frames = 100 the loop stops after 100 played
// frames, with 0 it stops before the first, and a negative value sets no limit, leaving the
// replay's length or a quit request to end the run.
bool GameHost::PlayEnded(int frames) const {
    const std::optional<int> replayed =
        _recordedPlay != nullptr ? _recordedPlay->ReplayFrames() : std::nullopt;
    return _playing &&
           ((frames >= 0 && _playedFrames >= frames) || (replayed && _playedFrames >= *replayed));
}

// Without events there is nobody to ask, so a plain headless run stops through PlayEnded or the
// loading limit.
bool GameHost::ShouldQuit() {
    const Platform::WindowEvents* events = Events();
    return events != nullptr && events->QuitRequested();
}

void GameHost::Run(int frames) {
    Clock::time_point last = Clock::now();
    int loadingFrames = 0;
    while (!ShouldQuit()) {
        // Once true it stays true, so leaving a world later does not stop or restart the count.
        _playing = _playing || WorldPlayable();
        if (PlayEnded(frames)) {
            break;
        }
        // Only a headless run of a world is limited; a window can be closed, and a start scene may
        // wait for a world to be chosen. Frame 36001 of loading throws.
        if (!_playing && _headless && _startScene.empty() && ++loadingFrames > LoadingFrameLimit) {
            throw std::runtime_error(
                fmt::format("the world did not load in {} frames", LoadingFrameLimit));
        }
        // A headless run uses a fixed step, so its game time does not depend on the machine's
        // speed; a window uses the time that really passed.
        float delta = HeadlessFrame;
        if (!_headless) {
            const Clock::time_point now = Clock::now();
            delta = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (_recordedPlay != nullptr) {
            // The recording has the last word on the frame's length. It gets the same frame number
            // here as in PollInput, because the counter moves only after RunFrame.
            delta = _recordedPlay->FrameTime(PlayedFrame(), delta);
        }
        _engine.RunFrame(delta);
        _playedFrames += _playing ? 1 : 0;
        if (_window != nullptr) {
            _window->SwapBuffers();
            _pacer.EndFrame();
        }
    }
    if (_recordedPlay != nullptr) {
        _recordedPlay->LogEnd(_playedFrames);
    }
    // Leaving the scenes saves the world, so it comes before Finish: an error while finishing the
    // recording then cannot cost the save.
    LeaveScenes();
    if (_recordedPlay != nullptr) {
        _recordedPlay->Finish(_playedFrames);
    }
}

void GameHost::LeaveScenes() {
    _leaving = true;
    for (Platform::Scene* scene : _engine.Scenes().LoadedScenes()) {
        _engine.Scenes().UnloadScene(*scene);
    }
    // A frame of zero length gives the engine one more pass after the unloads without letting game
    // time advance.
    _engine.RunFrame(0.0f);
    // The player data is set through a static function and would outlast this host, so it is
    // cleared.
    VoxelEngine::BaseWorldController::SetVoxelPlayerData(std::nullopt);
}

}  // namespace Tarrowind

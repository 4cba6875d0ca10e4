#include "GameHost.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <random>
#include <stdexcept>
#include <vector>

#include "DefaultBlockList.h"
#include "assets/RegisterAssetDecoders.h"
#include "catalogue/CatalogueAssetLoader.h"
#include "catalogue/WorldSelectionList.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Lockstep.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/DesktopBinding.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/Window.h"
#include "platform/io/AppPaths.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/render/gl/WindowTarget.h"
#include "scenes/GameComponents.h"
#include "services/PluginAndroid.h"
#include "session/BaseWorldController.h"
#include "session/VoxelWorldController.h"
#include "ui/UiAssetLoader.h"
#include "voxel/WorldData.h"

namespace Tarrowind {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* WorldBundle = "voxelplayerworldembedded_v1";
constexpr const char* SceneBundle = "tarrowindscenes";
constexpr const char* WorldScene = "TarrowindPlayer";
// A headless frame: the game's target frame rate. Also every frame before the world is played
// in recorded play, so that runs of a recording repeat.
constexpr float HeadlessFrame = 1.0f / 60.0f;
// Ten minutes of headless frames: a world that takes longer never loads.
constexpr int LoadingFrameLimit = 36000;

}  // namespace

GameHost::GameHost(const GameOptions& options)
    : _settings(Platform::AppPaths::Current().SettingsFile()), _headless(options.headless) {
    VoxelGame::RegisterGameComponents(_engine.Registry());
    ZivGames::AssetBundleSystem::RegisterAssetDecoders();
    VoxelGame::RegisterUiAssetDecoders();
    VoxelGame::RegisterCatalogueAssetDecoders();
    ZivGames::NativePlugins::PluginAndroid::RegisterNativeClasses();
    OpenBuiltinBundle(WorldBundle);
    OpenBuiltinBundle(SceneBundle);
    StartRecordedPlay(options);
    if (!_headless) {
        StartWindow(options);
    } else if (_replayer != nullptr) {
        StartWindowlessInput();
    }
    Platform::AudioSystem::Start(_headless ? Platform::AudioSystem::Kind::Null
                                           : Platform::AudioSystem::Kind::OpenAl);
    _engine.inputStage = [this] { PollInput(); };
}

GameHost::~GameHost() {
    _engine.inputStage = nullptr;
    _engine.renderStage = nullptr;
}

// Recorded play repeats: the same random sequence, and worker threads finished in the frame
// that starts them.
void GameHost::StartRecordedPlay(const GameOptions& options) {
    std::uint32_t seed = 0;
    if (options.replay) {
        seed = options.replay->seed;
        _replayer = std::make_unique<Platform::InputReplayer>(*options.replay);
    } else if (!options.recordFile.empty()) {
        seed = std::random_device{}();
        _recorder = std::make_unique<Platform::InputRecorder>(options.recordFile, seed);
    } else {
        return;
    }
    Platform::Random::SetSeed(seed);
    Platform::Lockstep::SetEnabled(true);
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
}

// The window's events and the keyboard and mouse binding without a window, for a replay.
void GameHost::StartWindowlessInput() {
    _windowlessEvents =
        std::make_unique<Platform::WindowEvents>(_engine, _keyboard, _ui.Pointers());
    _windowlessEvents->SetMouseAsTouch(true);  // as the window's
    _binding = std::make_unique<Platform::DesktopBinding>(_settings);
}

void GameHost::OpenWorld(const std::string& worldId) {
    auto list = _engine.Assets().Find<VoxelGame::WorldSelectionList>("WorldSelectionList");
    if (list == nullptr) {
        throw ContentError("the built-in bundle has no world catalogue");
    }
    VoxelGame::WorldSelectionConfig* config = list->FindWorld(worldId);
    if (config == nullptr) {
        throw ContentError(fmt::format("no catalogue world {} (there are: {})", worldId,
                                       fmt::join(list->WorldIds(), ", ")));
    }
    VoxelEngine::BaseWorldController::SetVoxelPlayerData(*config);
    _engine.Scenes().LoadScene(WorldScene);
}

void GameHost::PollInput() {
    if (_leaving) {
        return;
    }
    if (_recorder != nullptr) {
        _recorder->Poll(*_window, PlayedFrame());
    } else if (_replayer != nullptr) {
        ReplayInput();
    } else if (_window != nullptr) {
        _window->PumpEvents();
    }
    if (Platform::WindowEvents* events = Events()) {
        _ui.SetScreenSize(events->PixelSize());
    }
    _ui.Update();
    if (_binding != nullptr) {
        _binding->Update(_engine.Input(), _keyboard, Events()->Mouse());
    }
}

void GameHost::ReplayInput() {
    Platform::WindowEvents& events = *Events();
    if (_window != nullptr) {
        // The live input is not played, but closing the window ends the replay.
        for (const Platform::InputEvent& event : _window->TakeEvents()) {
            if (Platform::EndsPlay(event)) {
                events.Translate(event);
            }
        }
    }
    _replayer->Poll(events, PlayedFrame());
    // The renderer sizes the camera to its picture; without one the recorded size stands in,
    // for the rays cast from touches.
    Platform::Camera* camera = Platform::Camera::Main();
    if (_window == nullptr && camera != nullptr) {
        camera->SetPixelSize(events.PixelSize().x, events.PixelSize().y);
    }
}

// The frame being played, counted from the first frame of the loaded world.
std::optional<int> GameHost::PlayedFrame() const {
    return _playing ? std::optional(_playedFrames) : std::nullopt;
}

bool GameHost::WorldPlayable() const {
    const auto* session = _engine.FindObjectOfType<VoxelGame::VoxelWorldController>();
    return session != nullptr && session->FinishedWorldLoad();
}

bool GameHost::PlayEnded(int frames) const {
    return _playing && ((frames >= 0 && _playedFrames >= frames) ||
                        (_replayer != nullptr && _playedFrames >= _replayer->FrameCount()));
}

float GameHost::FrameTime(float measured) {
    if (_replayer != nullptr) {
        return _playing ? _replayer->FrameTime(_playedFrames) : HeadlessFrame;
    }
    if (_recorder != nullptr) {
        if (!_playing) {
            return HeadlessFrame;
        }
        _recorder->RecordFrameTime(_playedFrames, measured);
    }
    return measured;
}

Platform::WindowEvents* GameHost::Events() {
    return _window != nullptr ? &_window->Events() : _windowlessEvents.get();
}

bool GameHost::ShouldQuit() {
    const Platform::WindowEvents* events = Events();
    return events != nullptr && events->QuitRequested();
}

void GameHost::Run(int frames) {
    Clock::time_point last = Clock::now();
    int loadingFrames = 0;
    while (!ShouldQuit()) {
        _playing = _playing || WorldPlayable();
        if (PlayEnded(frames)) {
            break;
        }
        if (!_playing && _headless && ++loadingFrames > LoadingFrameLimit) {
            throw std::runtime_error(
                fmt::format("the world did not load in {} frames", LoadingFrameLimit));
        }
        float delta = HeadlessFrame;
        if (!_headless) {
            const Clock::time_point now = Clock::now();
            delta = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        _engine.RunFrame(FrameTime(delta));
        _playedFrames += _playing ? 1 : 0;
        if (_window != nullptr) {
            _window->SwapBuffers();
        }
    }
    if (_replayer != nullptr) {
        LogReplayEnd();
    }
    LeaveScenes();
    if (_recorder != nullptr) {
        _recorder->Finish(_playedFrames);
    }
}

// Where the replay left the player, for whoever checks it: the camera's position and its
// heading, in degrees from +z toward +x; without sound, how often each clip was started.
void GameHost::LogReplayEnd() {
    const Platform::Camera* camera = Platform::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    const glm::vec3 at = camera->GetTransform().Position();
    const glm::vec3 ahead = camera->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    Platform::Log::Info(
        "[Replay] {} of {} frames played, the camera at {:.3f} {:.3f} {:.3f} heading {:.2f}",
        _playedFrames, _replayer->FrameCount(), at.x, at.y, at.z,
        glm::degrees(std::atan2(ahead.x, ahead.z)));
    const auto* silent =
        dynamic_cast<const Platform::NullAudioBackend*>(&Platform::AudioSystem::Backend());
    if (silent != nullptr) {
        std::vector<std::string> starts;
        for (const auto& [clip, count] : silent->Starts()) {
            starts.push_back(fmt::format("{} {}", clip, count));
        }
        Platform::Log::Info("[Replay] clips started: {}", fmt::join(starts, ", "));
    }
}

void GameHost::LeaveScenes() {
    _leaving = true;
    for (Platform::Scene* scene : _engine.Scenes().LoadedScenes()) {
        _engine.Scenes().UnloadScene(*scene);
    }
    _engine.RunFrame(0.0f);
    VoxelEngine::BaseWorldController::SetVoxelPlayerData(std::nullopt);
}

}  // namespace Tarrowind

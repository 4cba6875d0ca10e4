#pragma once

#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "WorldLock.h"
#include "catalogue/WorldSelectionConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePacer.h"
#include "platform/core/SettingsStore.h"
#include "platform/input/InputRecording.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/UiSystem.h"

namespace Platform {
class DesktopBinding;
class Touches;
class Window;
class WindowEvents;
namespace GL {
class SceneRenderer;
class WindowTarget;
}  // namespace GL
}  // namespace Platform

namespace Tarrowind {

class RecordedPlay;

struct GameOptions {
    glm::ivec2 size{1280, 720};
    bool fullscreen = false;
    // The null backends and no window: for tests and profiling.
    bool headless = false;
    // The catalogue world to open (empty: the first).
    std::string worldId;
    // The scene to start at, under the app's scene loader, in place of a world (empty: the
    // world). The player then reaches every world from it.
    std::string startScene;
    // Recorded play: the window's input is recorded into this file (needs a window), or the
    // recording is played back in place of it (headless or in a window).
    std::filesystem::path recordFile;
    std::optional<Platform::InputRecording> replay;
};

// The running game: an engine with every component kind of the game, the built-in bundles, and
// either a window with the OpenGL renderer, sound, the keyboard and mouse binding, or nothing
// but the frame loop.
class GameHost {
public:
    // Throws ContentError when the built-in bundles are missing or the catalogue has no such
    // world, WorldInUseError when another process has the world open (both before any window
    // or sound opens), Platform::NoDisplayError when there is no display, std::runtime_error
    // when no window opens or the recording cannot be written.
    explicit GameHost(const GameOptions& options);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    Platform::Engine& GetEngine() { return _engine; }

    // Opens the world scene for the options' catalogue world (not with a start scene).
    void OpenWorld();
    // Creates the app's scene loader, which lives for the whole run, and opens the options'
    // start scene. Throws ContentError when the built-in bundles have no scene loader.
    void OpenStartScene();
    // Runs frames until the window closes, a replay ends, or `frames` frames are played when
    // it is 0 or more, then leaves the world scene, which saves the world, and writes the
    // recording. Played frames count from the first one of the loaded world. A headless run
    // of a world throws std::runtime_error when the world does not load.
    void Run(int frames);

private:
    // Throws ContentError for an unknown id, naming the ones there are.
    VoxelGame::WorldSelectionConfig CatalogueWorld(const std::string& worldId);
    // Throws WorldInUseError when another process holds the world's save.
    void LockWorld(VoxelGame::WorldSelectionConfig& world);
    void StartWindow(const GameOptions& options);
    void StartWindowlessInput();
    void PollInput();
    Platform::WindowEvents* Events();
    std::optional<int> PlayedFrame() const;
    bool WorldPlayable() const;
    bool PlayEnded(int frames) const;
    bool ShouldQuit();
    void LeaveScenes();

    // First, so that it is let go only after the engine has ended the world and saved it.
    std::optional<WorldLock> _worldLock;
    Platform::Engine _engine;
    Platform::SettingsStore _settings;
    Platform::Keyboard _keyboard{_engine.Time()};
    Platform::Ui::UiSystem _ui{_engine};
    std::unique_ptr<Platform::Window> _window;
    std::unique_ptr<Platform::GL::WindowTarget> _target;
    std::unique_ptr<Platform::GL::SceneRenderer> _renderer;
    std::unique_ptr<Platform::DesktopBinding> _binding;
    std::unique_ptr<Platform::WindowEvents> _windowlessEvents;  // of a headless replay
    std::unique_ptr<RecordedPlay> _recordedPlay;
    Platform::FramePacer _pacer;
    bool _headless;
    std::optional<VoxelGame::WorldSelectionConfig>
        _world;  // opened directly, without a start scene
    std::string _startScene;
    bool _playing = false;  // the world is loaded and the player's
    int _playedFrames = 0;
    bool _leaving = false;
};

}  // namespace Tarrowind

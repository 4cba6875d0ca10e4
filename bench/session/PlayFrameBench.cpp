#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/vec2.hpp>

#include "AllocationCounter.h"
#include "WorldStart.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SettingsStore.h"
#include "platform/core/Transform.h"
#include "platform/input/DesktopBinding.h"
#include "platform/input/Keyboard.h"
#include "platform/input/MouseState.h"
#include "platform/io/AppPaths.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/UiSystem.h"
#include "player/CharacterSkills.h"
#include "player/CharacterTool.h"
#include "session/VoxelWorldController.h"
#include "voxel/Block.h"
#include "voxel/BlockType.h"
#include "voxel/World.h"

namespace {

using Clock = std::chrono::steady_clock;
using Platform::KeyCode;
using VoxelEngine::Block;
using VoxelGame::Character::CharacterSkills;
using VoxelGame::Character::CharacterTool;

constexpr float FrameSeconds = 1.0f / 60.0f;
// Frames for the loading screen to fade out and the player to land at the spawn point.
constexpr int MaxFramesToPlay = 1000;
constexpr int SettleFrames = 60;
// The same trees and characters at every opening: unseeded, a tree may grow on the spawn point.
constexpr std::uint32_t WorldSeed = 1;
// Frames to wait for a character walking about to leave the view.
constexpr int MaxFramesToAim = 600;
// Half a second each way at walking speed keeps the player near the spawn point.
constexpr int FramesPerWalkLeg = 30;
// A mouse drag of this many pixels pitches the view about 40 degrees down, at the ground just
// ahead, inside the pickaxe's reach.
constexpr float LookDownPixels = 330.0f;
// The ground made flat around the spawn point, this many cells each way, with this much air
// above: walking to and fro stays on it.
constexpr int FlatReach = 5;
constexpr int OpenAir = 5;
constexpr float MaxGroundChange = 0.5f;
constexpr float PlayerHalfHeight = 0.9f;
// Headless cameras have no pixel size: every screen point is the centre ray.
constexpr glm::vec2 ScreenCentre{0.0f};
// How much nearer a placed block stops the centre ray than the ground behind it, at least.
constexpr float NearerBy = 0.01f;

// The island opened with the player driven as on the desktop: each frame's input stage updates
// the interface and writes the keyboard and the mouse into the virtual axes and buttons.
class PlayFrame {
public:
    PlayFrame()
        : _settings(Platform::AppPaths::Current().SettingsFile()),
          _keyboard(_start.Engine().Time()),
          _binding(_settings),
          _ui(_start.Engine()) {}
    ~PlayFrame() { _start.Engine().inputStage = nullptr; }
    PlayFrame(const PlayFrame&) = delete;
    PlayFrame& operator=(const PlayFrame&) = delete;

    // Opens the world, lets the player land and turns the view down at the ground ahead.
    bool Open() {
        Platform::Engine& engine = _start.Engine();
        Platform::Random::SetSeed(WorldSeed);
        if (!_start.Open()) {
            return false;
        }
        _session = engine.FindObjectOfType<VoxelGame::VoxelWorldController>();
        _skills = engine.FindObjectOfType<CharacterSkills>();
        if (_session == nullptr || _skills == nullptr || _session->GetWorld() == nullptr) {
            return false;
        }
        engine.inputStage = [this] { PollInput(); };
        for (int frame = 0; frame < MaxFramesToPlay && !_skills->WorldCreated(); ++frame) {
            Frame();
        }
        Flatten();
        for (int frame = 0; frame < SettleFrames; ++frame) {
            Frame();
        }
        Drag({0.0f, -LookDownPixels});
        for (int frame = 0; frame < SettleFrames; ++frame) {
            Frame();
        }
        return _skills->WorldCreated() && Tool() != nullptr;
    }

    // Takes the cell a tap at the screen centre places into, once a character walking about
    // leaves the view. False when none is free.
    bool Aim() {
        for (int frame = 0; frame < MaxFramesToAim; ++frame, Frame()) {
            if (AimOnce()) {
                return true;
            }
        }
        return false;
    }

    void Frame() { _start.Engine().RunFrame(FrameSeconds); }
    glm::vec3 PlayerPosition() const { return _skills->GetTransform().Position(); }
    void Press(KeyCode key) { _keyboard.Press(key); }
    void Release(KeyCode key) { _keyboard.Release(key); }

    // A tap's placement as the skills do it, without waiting for the tool's use clip: the cell
    // aimed at on opening gets the selected block. False when nothing was placed.
    bool Place() {
        if (!Tool()->CreateBlock(World(), *_target, _type, [](Block&) {})) {
            return false;
        }
        _skills->HighlightCubeFace(*_target, false);
        _session->OnBlockCreated(_type);
        return true;
    }

    // A long press's removal as the skills do it, of the placed block. False when nothing was
    // removed.
    bool Remove() {
        _skills->StartTask(Tool()->DestroyBlock(
            World(), *_target,
            [this](const CharacterTool::RemovalCounts& counts) {
                _session->OnMultipleBlocksRemoved(counts);
            },
            _openLight));
        return _target->Type() != _type;
    }

    // The centre ray stops nearer than the ground it hit when aiming: at the placed block's
    // collider, or at a character in the way.
    bool SeesPlacedBlock() {
        Platform::RaycastHit hit;
        _skills->GetBlock(hit, ScreenCentre, false, false);
        return hit.distance > 0.0f && hit.distance < _aimDistance - NearerBy;
    }

private:
    void PollInput() {
        _ui.Update();
        _binding.Update(_start.Engine().Input(), _keyboard, _mouse);
        _mouse = {};
    }

    // Stone under the player and open air above, whatever grows or stands at the spawn point:
    // walking and aiming meet the same cells in every world and facing.
    void Flatten() {
        VoxelEngine::World& world = World();
        const glm::vec3 at = PlayerPosition();
        const int x = static_cast<int>(std::floor(at.x));
        const int z = static_cast<int>(std::floor(at.z));
        const int ground = static_cast<int>(std::floor(at.y - PlayerHalfHeight)) - 1;
        for (int dx = -FlatReach; dx <= FlatReach; ++dx) {
            for (int dz = -FlatReach; dz <= FlatReach; ++dz) {
                world(x + dx, ground, z + dz).SetType(VoxelEngine::BlockType::Stone);
                for (int y = ground + 1; y <= ground + OpenAir; ++y) {
                    world(x + dx, y, z + dz).SetType(VoxelEngine::BlockType::Air);
                }
                world.RefreshChunkMesh(&world(x + dx, ground, z + dz), nullptr);
            }
        }
    }

    // A left-button drag for one frame, released in the next.
    void Drag(const glm::vec2& motion) {
        _mouse.leftHeld = true;
        _mouse.motion = motion;
        Frame();
    }

    // False while a character is in the way, or the cell is too near or taken.
    bool AimOnce() {
        Platform::RaycastHit hit;
        _target = &_skills->GetBlock(hit, ScreenCentre, true, true);
        _type = _skills->CurrentBlockSelected();
        _openLight = _target->Light();
        _aimDistance = hit.distance;
        return hit.distance > CharacterSkills::MinDistanceToCreateBlock && !_target->IsSolid();
    }

    CharacterTool* Tool() const { return _skills->ToolsController().CurrentTool(); }
    VoxelEngine::World& World() const { return *_session->GetWorld(); }

    WorldStart _start;
    Platform::SettingsStore _settings;
    Platform::Keyboard _keyboard;
    Platform::MouseState _mouse;
    Platform::DesktopBinding _binding;
    Platform::Ui::UiSystem _ui;
    VoxelGame::VoxelWorldController* _session = nullptr;
    CharacterSkills* _skills = nullptr;
    Block* _target = nullptr;
    VoxelEngine::BlockType _type = VoxelEngine::BlockType::Air;
    std::uint8_t _openLight = 0;
    float _aimDistance = 0.0f;
};

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void ReportAllocations(benchmark::State& state, std::size_t allocations, double frames) {
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

// A frame of play with no edit: standing still, or walking to and fro with the W and S keys.
void BM_PlayFrame(benchmark::State& state) {
    const bool walking = state.range(0) != 0;
    const Platform::LogCapture quiet;
    PlayFrame play;
    if (!play.Open()) {
        state.SkipWithError("the world scene never became playable");
        return;
    }
    int frame = 0;
    KeyCode held = KeyCode::W;
    if (walking) {
        play.Press(held);
    }
    const float ground = play.PlayerPosition().y;
    Clock::duration slowest{};
    const std::size_t allocations = Tarrowind::Bench::AllocationCount();
    for (auto _ : state) {
        if (walking && ++frame % FramesPerWalkLeg == 0) {
            play.Release(held);
            held = held == KeyCode::W ? KeyCode::S : KeyCode::W;
            play.Press(held);
        }
        const Clock::time_point start = Clock::now();
        play.Frame();
        slowest = std::max(slowest, Clock::now() - start);
    }
    ReportAllocations(state, Tarrowind::Bench::AllocationCount() - allocations,
                      static_cast<double>(state.iterations()));
    state.counters["slowest_frame_ms"] = Milliseconds(slowest);
    if (std::abs(play.PlayerPosition().y - ground) > MaxGroundChange) {
        state.SkipWithError("the player left the ground it stood on");
    }
}
BENCHMARK(BM_PlayFrame)->ArgName("walking")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One block placed or removed in view by the player's pickaxe, alternately, then the frame that
// takes up the marks of the edited chunks and the frame whose after-update pass rebuilds their
// meshes and colliders. The counters split an iteration into those two frames; the slowest
// frame of either kind shows the spikes the mean hides.
void BM_PlayFrameWithBlockEdit(benchmark::State& state) {
    const Platform::LogCapture quiet;
    PlayFrame play;
    if (!play.Open() || !play.Aim()) {
        state.SkipWithError("the world never became playable with a free cell in view");
        return;
    }
    bool place = true;
    Clock::duration editFrames{};
    Clock::duration rebuildFrames{};
    Clock::duration slowest{};
    const std::size_t allocations = Tarrowind::Bench::AllocationCount();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!(place ? play.Place() : play.Remove())) {
            state.SkipWithError("the pickaxe refused the edit");
            break;
        }
        place = !place;
        play.Frame();
        const Clock::time_point marked = Clock::now();
        play.Frame();
        const Clock::time_point rebuilt = Clock::now();
        editFrames += marked - start;
        rebuildFrames += rebuilt - marked;
        slowest = std::max({slowest, marked - start, rebuilt - marked});
    }
    if (state.error_occurred()) {
        return;
    }
    const auto iterations = static_cast<double>(state.iterations());
    ReportAllocations(state, Tarrowind::Bench::AllocationCount() - allocations, 2 * iterations);
    state.counters["edit_frame_ms"] = Milliseconds(editFrames) / iterations;
    state.counters["rebuild_frame_ms"] = Milliseconds(rebuildFrames) / iterations;
    state.counters["slowest_frame_ms"] = Milliseconds(slowest);
    if (place) {
        play.Place();
        play.Frame();
        play.Frame();
    }
    const bool rebuilt = play.SeesPlacedBlock();
    play.Remove();
    play.Frame();
    play.Frame();
    if (!rebuilt) {
        state.SkipWithError("the placed block's collider was not rebuilt within two frames");
    }
}
BENCHMARK(BM_PlayFrameWithBlockEdit)->Unit(benchmark::kMillisecond);

}  // namespace

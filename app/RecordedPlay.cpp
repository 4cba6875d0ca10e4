/*
 * Makes a play repeatable by holding either a recorder or a replayer, never both; which
 * constructor ran decides how the other methods branch. Both constructors seed the random numbers
 * and switch on lockstep, so they belong before the world loads. In each frame Poll supplies the
 * input and FrameTime the duration, both keyed by the played frame, which is empty while the world
 * loads. LogEnd and Finish close the run.
 */
#include "RecordedPlay.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <glm/trigonometric.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Lockstep.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplayer.h"
#include "platform/input/Window.h"
#include "platform/render/Camera.h"

namespace Tarrowind {

namespace {

// The frames before the play begins: the game's target frame rate.
constexpr float LoadingFrame = 1.0f / 60.0f;

void Repeatable(std::uint32_t seed) {
    Platform::Random::SetSeed(seed);
    Platform::Lockstep::SetEnabled(true);
}

// Only the silent audio backend counts clip starts, so with any other backend the cast gives null
// and nothing is logged.
void LogClipStarts() {
    const auto* silent =
        dynamic_cast<const Platform::NullAudioBackend*>(&Platform::AudioSystem::Backend());
    if (silent == nullptr) {
        return;
    }
    std::vector<std::string> starts;
    for (const auto& [clip, count] : silent->Starts()) {
        starts.push_back(fmt::format("{} {}", clip, count));
    }
    Platform::Log::Info("[Replay] clips started: {}", fmt::join(starts, ", "));
}

}  // namespace

RecordedPlay::RecordedPlay(const std::filesystem::path& recordFile) {
    // A fresh seed for each recording; it goes to the recorder as well as to the generator, so
    // that a replay can start from the same numbers.
    const std::uint32_t seed = std::random_device{}();
    _recorder = std::make_unique<Platform::InputRecorder>(recordFile, seed);
    Repeatable(seed);
}

RecordedPlay::RecordedPlay(Platform::InputRecording replay) {
    // Reads the seed before the next line moves the recording into the replayer.
    Repeatable(replay.seed);
    _replayer = std::make_unique<Platform::InputReplayer>(std::move(replay));
}

// Defined here, where the recorder and replayer are complete types; the header only declares them,
// and unique_ptr needs the full type to delete.
RecordedPlay::~RecordedPlay() = default;

std::optional<int> RecordedPlay::ReplayFrames() const {
    return _replayer != nullptr ? std::optional(_replayer->FrameCount()) : std::nullopt;
}

void RecordedPlay::Poll(Platform::Window* window, Platform::WindowEvents& events,
                        std::optional<int> frame) {
    if (_recorder != nullptr) {
        _recorder->Poll(*window, frame);
    } else {
        Replay(window, events, frame);
    }
}

void RecordedPlay::Replay(Platform::Window* window, Platform::WindowEvents& events,
                          std::optional<int> frame) {
    if (window != nullptr) {
        // The live input is not played, but closing the window ends the replay.
        for (const Platform::InputEvent& event : window->TakeEvents()) {
            if (Platform::EndsPlay(event)) {
                events.Translate(event);
            }
        }
    }
    // Runs with or without a window, after a live close has been passed on.
    _replayer->Poll(events, frame);
    // The renderer sizes the camera to its picture; without one the recorded size stands in,
    // for the rays cast from touches.
    Platform::Camera* camera = Platform::Camera::Main();
    if (window == nullptr && camera != nullptr) {
        camera->SetPixelSize(events.PixelSize().x, events.PixelSize().y);
    }
}

float RecordedPlay::FrameTime(std::optional<int> frame, float measured) {
    // Load time differs from run to run, so the measured time is dropped in favour of a fixed
    // step, and it is not recorded either.
    if (!frame) {
        return LoadingFrame;
    }
    if (_replayer != nullptr) {
        return _replayer->FrameTime(*frame);
    }
    // Reached only when recording, since one of the two pointers is always set.
    _recorder->RecordFrameTime(*frame, measured);
    return measured;
}

// The heading in degrees from +z toward +x.
void RecordedPlay::LogEnd(int playedFrames) const {
    const Platform::Camera* camera = Platform::Camera::Main();
    if (_replayer == nullptr || camera == nullptr) {
        return;
    }
    const glm::vec3 at = camera->GetTransform().Position();
    const glm::vec3 ahead = camera->GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    Platform::Log::Info(
        "[Replay] {} of {} frames played, the camera at {:.3f} {:.3f} {:.3f} heading {:.2f}",
        playedFrames, _replayer->FrameCount(), at.x, at.y, at.z,
        glm::degrees(std::atan2(ahead.x, ahead.z)));
    LogClipStarts();
}

// Does nothing for a replay, so the caller need not ask which kind of play it has.
void RecordedPlay::Finish(int playedFrames) {
    if (_recorder != nullptr) {
        _recorder->Finish(playedFrames);
        Platform::Log::Info("[Recording] {} frames written to {}", playedFrames,
                            _recorder->File().string());
    }
}

}  // namespace Tarrowind

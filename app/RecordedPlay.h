#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/input/InputRecording.h"

namespace Platform {
class InputRecorder;
class InputReplayer;
class Window;
class WindowEvents;
}  // namespace Platform

namespace Tarrowind {

// The recorded play of a run (see Platform::InputRecording): the window's input recorded, or a
// recording played back in place of it. Either way the run repeats: the game's random numbers
// start from the recording's seed, worker reads run in lockstep and the frames before the play
// begins last 1/60 s each. Played frames count from the first frame of the loaded world.
class RecordedPlay {
public:
    // Records into the file (throws std::runtime_error when it cannot be written).
    explicit RecordedPlay(const std::filesystem::path& recordFile);
    // Plays the recording back.
    explicit RecordedPlay(Platform::InputRecording replay);
    ~RecordedPlay();
    RecordedPlay(const RecordedPlay&) = delete;
    RecordedPlay& operator=(const RecordedPlay&) = delete;

    bool Replaying() const { return _replayer != nullptr; }
    // How many frames a replay plays.
    std::optional<int> ReplayFrames() const;

    // In the input stage, in place of Window::PumpEvents. A replay without a window passes the
    // events alone. A recording needs the window.
    void Poll(Platform::Window* window, Platform::WindowEvents& events, std::optional<int> frame);
    // The time the frame runs for, given the time it took.
    float FrameTime(std::optional<int> frame, float measured);
    // Once the last frame is played: a replay logs where its camera stands and, without sound,
    // how often each clip was started.
    void LogEnd(int playedFrames) const;
    // After leaving the world: writes the recording; throws std::runtime_error when it fails.
    void Finish(int playedFrames);

private:
    void Replay(Platform::Window* window, Platform::WindowEvents& events, std::optional<int> frame);

    std::unique_ptr<Platform::InputRecorder> _recorder;
    std::unique_ptr<Platform::InputReplayer> _replayer;
};

}  // namespace Tarrowind

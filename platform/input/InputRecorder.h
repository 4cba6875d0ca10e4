#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/input/InputRecording.h"

namespace Platform {

class Window;

// Records a play in a window as an InputRecording. Until the play begins, the window's events
// wait and reach the game in the first played frame, as a replay gives them (a quit or the
// close button comes through at once). Main thread only.
class InputRecorder {
public:
    // Opens the file; throws std::runtime_error naming it when it cannot be written.
    InputRecorder(std::filesystem::path file, std::uint32_t seed);

    const std::filesystem::path& File() const { return _path; }

    // In the input stage, in place of Window::PumpEvents. `frame` counts the played frames
    // from 0, nullopt before the play begins.
    void Poll(Window& window, std::optional<int> frame);
    // The time of a played frame, before it runs.
    void RecordFrameTime(int frame, float seconds);
    // Writes the recording of that many played frames; throws std::runtime_error naming the
    // file when the write fails.
    void Finish(int frameCount);

private:
    void Add(int frame, InputRecording::Item item);

    std::filesystem::path _path;
    std::ofstream _out;
    InputRecording _recording;
    std::vector<InputEvent> _waiting;
    std::optional<InputRecording::ScreenSize> _size;
    std::optional<float> _seconds;
};

}  // namespace Platform

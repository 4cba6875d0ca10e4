#pragma once

#include <cstddef>
#include <optional>

#include "platform/input/InputRecording.h"

namespace Platform {

class WindowEvents;

// Plays an InputRecording back: each played frame gets the recorded events through the same
// translation the window's events take, then the recorded size, and runs for its recorded
// time. Frames go in order. Main thread only.
class InputReplayer {
public:
    explicit InputReplayer(InputRecording recording);

    const InputRecording& Recording() const { return _recording; }
    int FrameCount() const { return _recording.frameCount; }

    // The recorded time of a played frame, before it runs.
    float FrameTime(int frame);
    // In the input stage. `frame` counts the played frames from 0; before the play begins
    // (nullopt) the game gets no events and the size of frame 0.
    void Poll(WindowEvents& events, std::optional<int> frame);

private:
    InputRecording _recording;
    std::size_t _nextTime = 0;
    std::size_t _nextEvent = 0;
    float _seconds = 0;
    InputRecording::ScreenSize _size;
};

}  // namespace Platform

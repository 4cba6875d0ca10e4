/*
 * Takes the window's events in each frame, hands them to the game and notes them by frame,
 * together with changes of size and frame time. The entries stay in memory until Finish writes
 * them all, so a run that ends without it leaves an empty file.
 */
#include "platform/input/InputRecorder.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/input/Window.h"

namespace Platform {

// Opening empties an existing file at once. _path must stay declared before _out, which is opened
// from it.
InputRecorder::InputRecorder(std::filesystem::path file, std::uint32_t seed)
    : _path(std::move(file)), _out(_path) {
    if (!_out) {
        throw std::runtime_error(
            fmt::format("cannot write the recording {}: {}", _path.string(), std::strerror(errno)));
    }
    _recording.seed = seed;
}

void InputRecorder::Poll(Window& window, std::optional<int> frame) {
    WindowEvents& events = window.Events();
    events.BeginFrame();
    std::vector<InputEvent> arrived = window.TakeEvents();
    if (!frame) {
        for (const InputEvent& event : arrived) {
            if (EndsPlay(event)) {
                events.Translate(event);
            } else {
                _waiting.push_back(event);
            }
        }
        window.UpdateSize();
        return;
    }
    // Waiting events go first to keep the order of arrival: a key pressed before the play and
    // released in frame 0 is recorded as down, then up.
    arrived.insert(arrived.begin(), _waiting.begin(), _waiting.end());
    _waiting.clear();
    for (const InputEvent& event : arrived) {
        Add(*frame, event);
        events.Translate(event);
    }
    window.UpdateSize();
    const InputRecording::ScreenSize size{events.WindowSize(), events.PixelSize()};
    // _size starts empty, so frame 0 gets its entry, which the reader requires.
    if (size != _size) {
        Add(*frame, size);
        _size = size;
    }
}

void InputRecorder::RecordFrameTime(int frame, float seconds) {
    if (seconds != _seconds) {
        Add(frame, InputRecording::FrameTime{seconds});
        _seconds = seconds;
    }
}

void InputRecorder::Finish(int frameCount) {
    _recording.frameCount = frameCount;
    WriteInputRecording(_out, _recording);
    _out.close();
    // Closing flushes the buffer, so testing afterwards also catches a write that fails only then.
    if (!_out) {
        throw std::runtime_error(fmt::format("cannot write the recording {}", _path.string()));
    }
}

void InputRecorder::Add(int frame, InputRecording::Item item) {
    _recording.entries.push_back({frame, std::move(item)});
}

}  // namespace Platform

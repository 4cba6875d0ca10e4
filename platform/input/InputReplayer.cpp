/*
 * Walks the recorded entries with two separate cursors, one for frame times and one for events and
 * sizes, so FrameTime and Poll can be called in either order within a frame. The cursors only move
 * forward, so an earlier frame cannot be played again.
 */
#include "platform/input/InputReplayer.h"

#include <utility>

#include "platform/input/WindowEvents.h"

namespace Platform {

InputReplayer::InputReplayer(InputRecording recording)
    : _recording(std::move(recording)), _size(_recording.FirstSize()) {}

float InputReplayer::FrameTime(int frame) {
    const auto& entries = _recording.entries;
    for (; _nextTime < entries.size() && entries[_nextTime].frame <= frame; ++_nextTime) {
        if (const auto* time = std::get_if<InputRecording::FrameTime>(&entries[_nextTime].item)) {
            _seconds = time->seconds;
        }
    }
    // With no new entry the last time still holds, as only changes are recorded.
    return _seconds;
}

void InputReplayer::Poll(WindowEvents& events, std::optional<int> frame) {
    events.BeginFrame();
    const auto& entries = _recording.entries;
    for (; frame && _nextEvent < entries.size() && entries[_nextEvent].frame <= *frame;
         ++_nextEvent) {
        const InputRecording::Item& item = entries[_nextEvent].item;
        if (const auto* event = std::get_if<InputEvent>(&item)) {
            events.Translate(*event);
        } else if (const auto* size = std::get_if<InputRecording::ScreenSize>(&item)) {
            _size = *size;
        }
    }
    // Set after the events, as in recording.
    events.SetSize(_size.window, _size.pixels);
}

}  // namespace Platform

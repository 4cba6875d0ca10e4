#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/input/InputEvent.h"

namespace Platform {

// A recorded play: the random seed of the run, and by frame (from 0, the first playable frame)
// the frame times, the window's size and the window's events in the order they arrived. A
// frame time or a size holds from its frame until the next one; frame 0 has both.
//
// As text, one line each (blank lines and lines starting with # are skipped):
//   tarrowind-recording 1
//   seed SEED
//   FRAME time SECONDS
//   FRAME size W H PIXELW PIXELH     (window units and pixels)
//   FRAME EVENT...                   (see InputEventText)
//   FRAMES end                       (the last line: how many frames the play ran)
// with the frame numbers in order and each below the end.
struct InputRecording {
    static constexpr int Version = 1;

    struct FrameTime {
        float seconds = 0;
        bool operator==(const FrameTime&) const = default;
    };
    struct ScreenSize {
        glm::ivec2 window{1};
        glm::ivec2 pixels{1};
        bool operator==(const ScreenSize&) const = default;
    };
    using Item = std::variant<FrameTime, ScreenSize, InputEvent>;
    struct Entry {
        int frame = 0;
        Item item;
        bool operator==(const Entry&) const = default;
    };

    std::uint32_t seed = 0;
    std::vector<Entry> entries;  // by frame
    int frameCount = 0;

    bool operator==(const InputRecording&) const = default;

    // The size of frame 0.
    ScreenSize FirstSize() const;
};

// A file that is no recording, or a broken one: "FILE:LINE: reason", or "FILE: reason".
class InputRecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws InputRecordingError; `name` names the source in its messages.
InputRecording ReadInputRecording(std::istream& in, const std::string& name);
InputRecording ReadInputRecording(const std::filesystem::path& file);
void WriteInputRecording(std::ostream& out, const InputRecording& recording);

}  // namespace Platform

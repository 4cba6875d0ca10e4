#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/input/InputEvent.h"

namespace Platform {

// An event as a recording's line gives it after the frame number:
//   quit
//   window close | minimized | restored | focus-lost | focus-gained | size-changed W H
//   key down|up NAME                    (a key name as KeyFromName reads it: "w", "left shift")
//   mouse down|up BUTTON X Y            (left, middle, right, x1, x2; window units)
//   mouse motion X Y
//   finger down|motion|up DEVICE FINGER X Y   (0..1 of the window)
// Floats are written so that they read back exactly.
std::string InputEventText(const InputEvent& event);

// The event of a line's words after the frame number. Throws std::invalid_argument with a
// reason for a line that is none of the above.
InputEvent ParseInputEvent(std::span<const std::string_view> words);

// A number of the whole word; throws std::invalid_argument naming `what`.
template <class T>
T ParseNumber(std::string_view word, std::string_view what);

}  // namespace Platform

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/input/Keyboard.h"

namespace Platform {

// Names of keys as stored settings write them: the character of a letter or digit ("w", "7")
// and words for the others ("space", "escape", "return", "backspace", "up", "down", "left",
// "right", "left shift", "right shift", and a game controller's "gamepad a", "gamepad up",
// "gamepad down", "gamepad left", "gamepad right"). Letter case is ignored; other names give
// nothing.
std::optional<KeyCode> KeyFromName(std::string_view name);
// The name KeyFromName reads for the key, in lower case; empty for None.
std::string KeyName(KeyCode key);

}  // namespace Platform

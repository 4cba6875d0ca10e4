#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/input/Keyboard.h"

namespace Platform {

// Names of keys as stored settings write them: the character of a letter or digit ("w", "7")
// and words for the others ("space", "escape", "up", "down", "left", "right", "left shift",
// "right shift"). Letter case is ignored; other names give nothing.
std::optional<KeyCode> KeyFromName(std::string_view name);
// The name KeyFromName reads for the key, in lower case; empty for None.
std::string KeyName(KeyCode key);

}  // namespace Platform

/*
 * Translates between keys and their stored names. Letters and digits are converted through their
 * character code, the other named keys through one table that both directions search.
 */
#include "platform/input/KeyNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace Platform {

namespace {

constexpr std::array<std::pair<std::string_view, KeyCode>, 15> Words{{
    {"space", KeyCode::Space},
    {"escape", KeyCode::Escape},
    {"return", KeyCode::Return},
    {"backspace", KeyCode::Backspace},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},
    {"left shift", KeyCode::LeftShift},
    {"right shift", KeyCode::RightShift},
    {"gamepad a", KeyCode::GamepadA},
    {"gamepad up", KeyCode::GamepadUp},
    {"gamepad down", KeyCode::GamepadDown},
    {"gamepad left", KeyCode::GamepadLeft},
    {"gamepad right", KeyCode::GamepadRight},
}};

std::string Lowered(std::string_view name) {
    std::string lowered(name);
    // std::tolower is undefined for negative values, which a plain char can have, hence the
    // unsigned char.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

bool IsCharacterKey(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
    const std::string lowered = Lowered(name);
    if (lowered.size() == 1 && IsCharacterKey(lowered[0])) {
        // Works because KeyCode numbers these keys by their ASCII code: "w" is 119, KeyCode::W.
        return static_cast<KeyCode>(lowered[0]);
    }
    for (const auto& [word, key] : Words) {
        if (word == lowered) {
            return key;
        }
    }
    return std::nullopt;
}

std::string KeyName(KeyCode key) {
    const int code = static_cast<int>(key);
    // The limit must be tested before the cast to char: LeftShift is 304, which narrows to 48, the
    // code of '0', and would be named "0".
    if (code < 128 && IsCharacterKey(static_cast<char>(code))) {
        return std::string(1, static_cast<char>(code));
    }
    for (const auto& [word, named] : Words) {
        if (named == key) {
            return std::string(word);
        }
    }
    return {};
}

}  // namespace Platform

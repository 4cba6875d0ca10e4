#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <variant>

#include "platform/input/Keyboard.h"

namespace Platform {

// The window's events that the game reads, as recorded play stores them. Positions are as the
// window gives them, from its top-left corner: the mouse in window units, fingers in 0..1 of
// the window.
struct QuitEvent {
    bool operator==(const QuitEvent&) const = default;
};

struct WindowChangeEvent {
    enum class Change { Close, Minimized, Restored, FocusLost, FocusGained, SizeChanged };
    Change change = Change::Close;
    glm::ivec2 size{0};  // the new size in window units, for SizeChanged
    bool operator==(const WindowChangeEvent&) const = default;
};

struct KeyEvent {
    KeyCode key = KeyCode::None;
    bool down = true;
    bool operator==(const KeyEvent&) const = default;
};

struct MouseButtonEvent {
    int button = 1;  // 1 left, 2 middle, 3 right, 4 and 5 the side buttons
    bool down = true;
    glm::ivec2 position{0};
    bool operator==(const MouseButtonEvent&) const = default;
};

struct MouseMotionEvent {
    glm::ivec2 position{0};
    bool operator==(const MouseMotionEvent&) const = default;
};

// Wheel steps as the user turned it: x right, y away from the user, natural scrolling undone.
struct MouseWheelEvent {
    glm::ivec2 steps{0};
    bool operator==(const MouseWheelEvent&) const = default;
};

struct FingerEvent {
    enum class Phase { Down, Motion, Up };
    Phase phase = Phase::Down;
    std::int64_t device = 0;
    std::int64_t finger = 0;
    glm::vec2 position{0.0f};
    bool operator==(const FingerEvent&) const = default;
};

// A game controller's left stick on one axis, -32768..32767, y down. Its buttons are keys.
struct StickEvent {
    enum class Axis { X, Y };
    Axis axis = Axis::X;
    int value = 0;
    bool operator==(const StickEvent&) const = default;
};

using InputEvent = std::variant<QuitEvent, WindowChangeEvent, KeyEvent, MouseButtonEvent,
                                MouseMotionEvent, MouseWheelEvent, FingerEvent, StickEvent>;

// A quit request or the window's close button.
inline bool EndsPlay(const InputEvent& event) {
    const auto* change = std::get_if<WindowChangeEvent>(&event);
    return std::holds_alternative<QuitEvent>(event) ||
           (change != nullptr && change->change == WindowChangeEvent::Change::Close);
}

}  // namespace Platform

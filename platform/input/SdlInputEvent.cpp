#include "platform/input/SdlInputEvent.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace Platform {

namespace {

using Change = WindowChangeEvent::Change;
using Phase = FingerEvent::Phase;

// The keys whose SDL codes are not their characters.
constexpr std::array<std::pair<SDL_Keycode, KeyCode>, 10> NamedKeys{{
    {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_RETURN, KeyCode::Return},
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
}};

constexpr std::array<std::pair<SDL_WindowEventID, Change>, 6> WindowChanges{{
    {SDL_WINDOWEVENT_CLOSE, Change::Close},
    {SDL_WINDOWEVENT_MINIMIZED, Change::Minimized},
    {SDL_WINDOWEVENT_RESTORED, Change::Restored},
    {SDL_WINDOWEVENT_FOCUS_LOST, Change::FocusLost},
    {SDL_WINDOWEVENT_FOCUS_GAINED, Change::FocusGained},
    {SDL_WINDOWEVENT_SIZE_CHANGED, Change::SizeChanged},
}};

constexpr std::array<std::pair<Uint32, Phase>, 3> FingerPhases{{
    {SDL_FINGERDOWN, Phase::Down},
    {SDL_FINGERMOTION, Phase::Motion},
    {SDL_FINGERUP, Phase::Up},
}};

// A controller's B is the system back key.
constexpr std::array<std::pair<SDL_GameControllerButton, KeyCode>, 6> ControllerKeys{{
    {SDL_CONTROLLER_BUTTON_A, KeyCode::GamepadA},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::Escape},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::GamepadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::GamepadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::GamepadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::GamepadRight},
}};

bool IsCharacterKey(int sym) {
    return (sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9);
}

std::optional<InputEvent> WindowChangeOf(const SDL_WindowEvent& window) {
    for (const auto& [id, change] : WindowChanges) {
        if (id == window.event) {
            const bool sized = change == Change::SizeChanged;
            return WindowChangeEvent{
                change, sized ? glm::ivec2(window.data1, window.data2) : glm::ivec2(0)};
        }
    }
    return std::nullopt;
}

std::optional<InputEvent> FingerOf(const SDL_TouchFingerEvent& finger) {
    for (const auto& [type, phase] : FingerPhases) {
        if (type == finger.type) {
            return FingerEvent{phase, finger.touchId, finger.fingerId, {finger.x, finger.y}};
        }
    }
    return std::nullopt;
}

// The SDL value paired with the key; 0 for none.
template <class T, class Pairs, class Key>
T Lookup(const Pairs& pairs, const Key& key) {
    for (const auto& [value, found] : pairs) {
        if (found == key) {
            return value;
        }
    }
    return T{};
}

SDL_Keycode SdlKeyOf(KeyCode key) {
    const int code = static_cast<int>(key);
    return IsCharacterKey(code) ? code : Lookup<SDL_Keycode>(NamedKeys, key);  // both ASCII
}

// The controller button of a controller's key; Escape stays the keyboard's.
std::optional<SDL_GameControllerButton> ControllerButtonOf(KeyCode key) {
    for (const auto& [button, found] : ControllerKeys) {
        if (found == key && key != KeyCode::Escape) {
            return button;
        }
    }
    return std::nullopt;
}

SDL_Event SdlEvent(const QuitEvent&) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

SDL_Event SdlEvent(const WindowChangeEvent& change) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = Lookup<SDL_WindowEventID>(WindowChanges, change.change);
    event.window.data1 = change.size.x;
    event.window.data2 = change.size.y;
    return event;
}

SDL_Event SdlEvent(const KeyEvent& key) {
    SDL_Event event{};
    if (const auto button = ControllerButtonOf(key.key)) {
        event.type = key.down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.button = static_cast<Uint8>(*button);
        event.cbutton.state = key.down ? SDL_PRESSED : SDL_RELEASED;
        return event;
    }
    event.type = key.down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = key.down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SdlKeyOf(key.key);
    return event;
}

SDL_Event SdlEvent(const MouseButtonEvent& button) {
    SDL_Event event{};
    event.type = button.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = static_cast<Uint8>(button.button);
    event.button.state = button.down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = button.position.x;
    event.button.y = button.position.y;
    return event;
}

SDL_Event SdlEvent(const MouseMotionEvent& motion) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = motion.position.x;
    event.motion.y = motion.position.y;
    return event;
}

SDL_Event SdlEvent(const MouseWheelEvent& wheel) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = wheel.steps.x;
    event.wheel.y = wheel.steps.y;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}

SDL_Event SdlEvent(const FingerEvent& finger) {
    SDL_Event event{};
    event.type = Lookup<Uint32>(FingerPhases, finger.phase);
    event.tfinger.touchId = finger.device;
    event.tfinger.fingerId = finger.finger;
    event.tfinger.x = finger.position.x;
    event.tfinger.y = finger.position.y;
    return event;
}

SDL_Event SdlEvent(const StickEvent& stick) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis =
        stick.axis == StickEvent::Axis::X ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY;
    event.caxis.value = static_cast<Sint16>(stick.value);
    return event;
}

std::optional<InputEvent> StickOf(const SDL_ControllerAxisEvent& axis) {
    if (axis.axis != SDL_CONTROLLER_AXIS_LEFTX && axis.axis != SDL_CONTROLLER_AXIS_LEFTY) {
        return std::nullopt;
    }
    return StickEvent{
        axis.axis == SDL_CONTROLLER_AXIS_LEFTX ? StickEvent::Axis::X : StickEvent::Axis::Y,
        axis.value};
}

}  // namespace

KeyCode KeyOfControllerButton(int button) {
    for (const auto& [named, key] : ControllerKeys) {
        if (named == button) {
            return key;
        }
    }
    return KeyCode::None;
}

KeyCode KeyOfSdlKey(int sym) {
    if (IsCharacterKey(sym)) {
        return static_cast<KeyCode>(sym);
    }
    if (sym == SDLK_AC_BACK) {
        return KeyCode::Escape;
    }
    if (sym == SDLK_KP_ENTER) {
        return KeyCode::Return;
    }
    for (const auto& [named, key] : NamedKeys) {
        if (named == sym) {
            return key;
        }
    }
    return KeyCode::None;
}

std::optional<InputEvent> InputEventOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            return QuitEvent{};
        case SDL_WINDOWEVENT:
            return WindowChangeOf(event.window);
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = KeyOfSdlKey(event.key.keysym.sym);
            return key != KeyCode::None
                       ? std::optional<InputEvent>(KeyEvent{key, event.type == SDL_KEYDOWN})
                       : std::nullopt;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button > SDL_BUTTON_X2) {
                return std::nullopt;
            }
            return MouseButtonEvent{event.button.button,
                                    event.type == SDL_MOUSEBUTTONDOWN,
                                    {event.button.x, event.button.y}};
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            return MouseMotionEvent{{event.motion.x, event.motion.y}};
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            const int turn = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            return MouseWheelEvent{glm::ivec2(event.wheel.x, event.wheel.y) * turn};
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return FingerOf(event.tfinger);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const KeyCode key = KeyOfControllerButton(event.cbutton.button);
            return key != KeyCode::None ? std::optional<InputEvent>(
                                              KeyEvent{key, event.type == SDL_CONTROLLERBUTTONDOWN})
                                        : std::nullopt;
        }
        case SDL_CONTROLLERAXISMOTION:
            return StickOf(event.caxis);
        default:
            return std::nullopt;
    }
}

SDL_Event SdlEventOf(const InputEvent& event) {
    return std::visit([](const auto& e) { return SdlEvent(e); }, event);
}

}  // namespace Platform

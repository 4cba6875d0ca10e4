/*
 * Builds SDL events by hand for tests to push into SDL's queue or translate directly. Each builder
 * starts from a zeroed SDL_Event, sets the type and then fills only the union member that this
 * type selects. What stays zero counts as well: a mouse event's `which` of 0 keeps it apart from
 * SDL_TOUCH_MOUSEID unless a test sets that itself.
 */
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string_view>

// Synthetic SDL events, as the window's event queue would hold them.
namespace Platform::SdlEvents {

inline SDL_Event Key(Uint32 type, SDL_Keycode sym) {
    SDL_Event event{};
    event.type = type;
    // Derived from the type so that the two can't disagree; a type other than SDL_KEYDOWN gives a
    // release.
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    return event;
}

inline SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event MouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

inline SDL_Event MouseWheel(int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.direction = direction;
    return event;
}

// x and y normalised to the window, from its top-left corner.
inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    // One touch device for all fingers, which then differ by fingerId alone.
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

inline SDL_Event WindowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    // What these mean depends on the kind: for SDL_WINDOWEVENT_SIZE_CHANGED, the new width and
    // height.
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

inline SDL_Event ControllerButton(Uint32 type, Uint8 button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = button;
    event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

inline SDL_Event ControllerAxis(Uint8 axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = axis;
    event.caxis.value = value;
    return event;
}

// SDL_TEXTINPUT, or SDL_TEXTEDITING for what an input method is composing.
inline SDL_Event TextInput(std::string_view utf8, Uint32 type = SDL_TEXTINPUT) {
    SDL_Event event{};
    event.type = type;
    char* text = type == SDL_TEXTINPUT ? event.text.text : event.edit.text;
    // At most 31 bytes, so that the last of the 32 stays the zero terminator. The cut counts
    // bytes, not characters: of eleven three-byte characters the last would keep only its first
    // byte.
    std::memcpy(text, utf8.data(), std::min<std::size_t>(utf8.size(), 31));
    return event;
}

}  // namespace Platform::SdlEvents

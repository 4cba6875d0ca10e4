#pragma once

#include <optional>

#include "platform/input/InputEvent.h"

union SDL_Event;

namespace Platform {

// Between SDL's events and the events recorded play stores. Events the game does not read give
// nothing: other window changes, the mouse that SDL makes from fingers, keys and controller
// buttons without a KeyCode, controller axes other than the left stick.
std::optional<InputEvent> InputEventOf(const SDL_Event& event);
// The SDL event that gives back the same InputEvent.
SDL_Event SdlEventOf(const InputEvent& event);

// The game's key for an SDL key code (the Android back key is Escape); None for other keys.
KeyCode KeyOfSdlKey(int sym);
// The game's key for an SDL game controller button (B is Escape); None for other buttons.
KeyCode KeyOfControllerButton(int button);

}  // namespace Platform

/*
 * Keeps, for each key that had an event, whether it is held and the frames of its latest press and
 * release. The queries compare those frames with the previous one, so a press in frame 6 reads as
 * down in frame 7.
 */
#include "platform/input/Keyboard.h"

namespace Platform {

Keyboard::Keyboard(const GameTime& time) : _time(time), _previous(_current) {
    _current = this;
}

Keyboard::~Keyboard() {
    if (_current == this) {
        _current = _previous;
    }
}

void Keyboard::Press(KeyCode key) {
    Key& state = _keys[key];
    // A repeated press must not renew pressedFrame, or a held key would report down again.
    if (!state.held) {
        state.held = true;
        state.pressedFrame = _time.frameCount;
    }
}

void Keyboard::Release(KeyCode key) {
    Key& state = _keys[key];
    state.held = false;
    state.releasedFrame = _time.frameCount;
}

bool Keyboard::GetKey(KeyCode key) const {
    const Key* state = Find(key);
    return state != nullptr && state->held;
}

bool Keyboard::GetKeyDown(KeyCode key) const {
    const Key* state = Find(key);
    return state != nullptr && state->pressedFrame == LastFrame();
}

bool Keyboard::GetKeyUp(KeyCode key) const {
    const Key* state = Find(key);
    return state != nullptr && state->releasedFrame == LastFrame();
}

const Keyboard::Key* Keyboard::Find(KeyCode key) const {
    const auto found = _keys.find(key);
    return found == _keys.end() ? nullptr : &found->second;
}

}  // namespace Platform

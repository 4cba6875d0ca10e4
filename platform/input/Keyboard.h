#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/core/GameTime.h"

namespace Platform {

// Numbered as ASCII for the printable keys, so scene data can name a key by its character code.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = '0',
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    UpArrow = 273,
    DownArrow = 274,
    RightArrow = 275,
    LeftArrow = 276,
    RightShift = 303,
    LeftShift = 304,
    // A game controller's buttons; its B presses Escape, and its left stick the d-pad's keys.
    GamepadA = 330,
    GamepadUp = 332,
    GamepadDown,
    GamepadLeft,
    GamepadRight,
};

// The hardware keyboard, fed with key events by the window (tests feed it directly) and read in
// the frame loop. Feed events before the frame that should see them: a key reports down in the
// frame after its press and up in the frame after its release, like the virtual buttons.
// Main thread only.
//
// The newest keyboard is the current one until it is destroyed.
class Keyboard {
public:
    // Frames are counted by time.frameCount, which must outlive this object.
    explicit Keyboard(const GameTime& time);
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Null when no keyboard exists.
    static Keyboard* Current() { return _current; }

    // Pressing a held key changes nothing.
    void Press(KeyCode key);
    void Release(KeyCode key);

    bool GetKey(KeyCode key) const;  // held now
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;

    // Composed text (UTF-8, as an input method gives it, not key codes) typed in this frame's
    // events. The window clears it as each frame's events begin; TakeText empties it.
    void AppendText(std::string_view text) { _text += text; }
    std::string TakeText() { return std::exchange(_text, {}); }
    void ClearText() { _text.clear(); }
    // What an input method is composing and has not typed yet; empty when nothing.
    const std::string& Composition() const { return _composition; }
    void SetComposition(std::string composition) { _composition = std::move(composition); }

private:
    static constexpr int NeverFrame = -1;

    struct Key {
        bool held = false;
        int pressedFrame = NeverFrame;
        int releasedFrame = NeverFrame;
    };

    const Key* Find(KeyCode key) const;
    int LastFrame() const { return _time.frameCount - 1; }

    const GameTime& _time;
    std::unordered_map<KeyCode, Key> _keys;
    std::string _text;
    std::string _composition;
    Keyboard* _previous;

    static inline Keyboard* _current = nullptr;
};

}  // namespace Platform

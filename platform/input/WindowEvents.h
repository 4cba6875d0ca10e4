#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/MouseState.h"
#include "platform/input/Touches.h"

union SDL_Event;
struct _SDL_GameController;

namespace Platform {

class Engine;
class Keyboard;

namespace Ui {
class PointerInput;
}

// Turns the window's SDL events into the platform's input: keys into the keyboard (the system
// back key is Escape, and the mouse's back button presses it too), the left mouse button into the
// mouse pointer, fingers into touches and their pointers (ids from 0), the wheel into scroll steps
// at the mouse, minimising and focus into the engine's app pause, and closing into a quit
// request. A key press or mouse input, or a finger's press or motion, sets the engine's last
// input source. Game controllers (SDL's game controller interface, opened as they connect)
// press keys: A is GamepadA, B the back key Escape, the d-pad and the left stick the Gamepad
// direction keys. Composed text input (SDL_TEXTINPUT, and SDL_TEXTEDITING for what an input
// method composes) goes to the keyboard's text. Needs no window, so tests push synthetic events.
// Main thread only.
//
// Each press is seen for at least one frame: a release that arrives in the frame of its press
// waits, with every event after it, for the next frame.
//
// The mouse is not a touch unless SetMouseAsTouch(true): then a left press takes a finger id,
// shows in the touch list and moves the pointer of that id, and the mouse state reports it as a
// touch. The choice holds from the next left press.
class WindowEvents {
public:
    WindowEvents(Engine& engine, Keyboard& keyboard, Ui::PointerInput& pointers);
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    // One frame's events: the waiting ones, then SDL's queue (needs SDL's event subsystem).
    void Pump();
    // One event of the current frame, after BeginFrame.
    void Translate(const SDL_Event& event);
    void Translate(const InputEvent& event);
    // Starts a frame: advances the touch list, lifts the pointers of last frame's released
    // fingers, and translates the events that waited.
    void BeginFrame();

    // The window's size in SDL's units (screen coordinates) and in pixels.
    void SetSize(const glm::ivec2& windowSize, const glm::ivec2& pixelSize);
    const glm::ivec2& WindowSize() const { return _windowSize; }
    const glm::ivec2& PixelSize() const { return _pixelSize; }
    void SetMouseAsTouch(bool mouseAsTouch) { _mouseAsTouch = mouseAsTouch; }
    bool QuitRequested() const { return _quitRequested; }
    bool Paused() const { return _paused; }
    const Touches& TouchList() const { return _touches; }
    const MouseState& Mouse() const { return _mouse; }

private:
    using FingerKey = std::pair<std::int64_t, std::int64_t>;  // touch device, finger
    // What a press belongs to: a key, the mouse, a finger.
    using Source = std::pair<int, std::int64_t>;

    bool Defer(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_Event& event);
    void TranslateKey(const SDL_Event& event);
    void TranslateMouseButton(const SDL_Event& event);
    void TranslateMouseMotion(const SDL_Event& event);
    void TranslateMouseWheel(const SDL_Event& event);
    void TranslateFinger(const SDL_Event& event);
    void TranslateControllerButton(const SDL_Event& event);
    void TranslateStick(const SDL_Event& event);
    void LeanStick(KeyCode direction, int lean);
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    void PressTouch(int id, const glm::vec2& position);
    void MoveTouch(int id, const glm::vec2& position);
    void ReleaseTouch(int id, const glm::vec2& position);
    void LoseFocus();
    void SetPaused(bool paused);
    int FreeTouchId() const;
    glm::vec2 MousePixels(int x, int y) const;
    glm::vec2 NormalisedPixels(float x, float y) const;

    Engine& _engine;
    Keyboard& _keyboard;
    Ui::PointerInput& _pointers;
    Touches _touches;
    MouseState _mouse;
    std::map<FingerKey, int> _fingers;
    std::optional<int> _mouseTouchId;
    std::vector<int> _liftedPointers;
    std::set<Source> _pressedThisFrame;
    std::vector<SDL_Event> _waiting;
    std::set<KeyCode> _stickHeld;
    std::vector<_SDL_GameController*> _controllers;
    bool _deferring = false;
    glm::ivec2 _windowSize{1, 1};
    glm::ivec2 _pixelSize{1, 1};
    bool _mouseAsTouch = false;
    bool _quitRequested = false;
    bool _paused = false;
};

}  // namespace Platform

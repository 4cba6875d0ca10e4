#include "platform/input/WindowEvents.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/input/SdlInputEvent.h"
#include "platform/ui/PointerInput.h"

namespace Platform {

namespace {

// The kind keeps equal numbers apart: a finger with id 32 and the space key, also 32, are
// different sources.
enum SourceKind { KeySource, MouseSource, FingerSource };

bool IsLeftButton(const SDL_Event& event) {
    // SDL_TOUCH_MOUSEID marks mouse events made from fingers, which already arrive as finger
    // events.
    return event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID;
}

// The mouse's back button is the system back key, as Escape is.
bool IsBackButton(const SDL_Event& event) {
    return event.button.button == SDL_BUTTON_X1;
}

// The press or release of a key, the left button or a finger; nullopt for other events.
std::optional<std::pair<int, std::int64_t>> PressSource(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = KeyOfSdlKey(event.key.keysym.sym);
            return key != KeyCode::None ? std::optional(std::pair{KeySource, std::int64_t(key)})
                                        : std::nullopt;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (IsBackButton(event)) {
                return std::pair{KeySource, std::int64_t(KeyCode::Escape)};
            }
            return IsLeftButton(event) ? std::optional(std::pair{MouseSource, std::int64_t(0)})
                                       : std::nullopt;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            return std::pair{FingerSource, std::int64_t(event.tfinger.fingerId)};
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const KeyCode key = KeyOfControllerButton(event.cbutton.button);
            return key != KeyCode::None ? std::optional(std::pair{KeySource, std::int64_t(key)})
                                        : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// SDL also reports fingers as a mouse of its own.
std::optional<InputSource> MouseInput(Uint32 mouse) {
    return mouse != SDL_TOUCH_MOUSEID ? std::optional(InputSource::KeyboardMouse) : std::nullopt;
}

// Key presses, mouse presses and motion, finger presses and motion; nullopt for other events.
std::optional<InputSource> InputSourceOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_CONTROLLERBUTTONDOWN:
            return InputSource::KeyboardMouse;
        case SDL_MOUSEBUTTONDOWN:
            return MouseInput(event.button.which);
        case SDL_MOUSEMOTION:
            return MouseInput(event.motion.which);
        case SDL_MOUSEWHEEL:
            return MouseInput(event.wheel.which);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            return InputSource::Touch;
        default:
            return std::nullopt;
    }
}

bool IsRelease(const SDL_Event& event) {
    return event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP ||
           event.type == SDL_FINGERUP || event.type == SDL_CONTROLLERBUTTONUP;
}

// How far the stick leans, of 32767, before it presses a direction.
constexpr int StickPressValue = 16000;
// Below this it lets go again, so a stick held at the edge does not chatter.
constexpr int StickReleaseValue = 12000;

}  // namespace

WindowEvents::WindowEvents(Engine& engine, Keyboard& keyboard, Ui::PointerInput& pointers)
    : _engine(engine), _keyboard(keyboard), _pointers(pointers) {}

// Quitting SDL's controllers closes them all.
WindowEvents::~WindowEvents() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        return;
    }
    for (SDL_GameController* controller : _controllers) {
        SDL_GameControllerClose(controller);
    }
}

void WindowEvents::Pump() {
    // Events held back last frame are older than the polled ones and so go first.
    BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        Translate(event);
    }
}

void WindowEvents::BeginFrame() {
    _touches.BeginFrame();
    for (int id : _liftedPointers) {
        _pointers.Remove(id);
    }
    _liftedPointers.clear();
    _mouse.motion = glm::vec2(0.0f);
    _pressedThisFrame.clear();
    _keyboard.ClearText();
    _deferring = false;
    for (const SDL_Event& event : std::exchange(_waiting, {})) {
        Translate(event);
    }
}

void WindowEvents::Translate(const InputEvent& event) {
    Translate(SdlEventOf(event));
}

void WindowEvents::Translate(const SDL_Event& event) {
    if (Defer(event)) {
        return;
    }
    if (const auto source = InputSourceOf(event)) {
        _engine.Input().SetLastSource(*source);
    }
    switch (event.type) {
        case SDL_QUIT:
            _quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            TranslateMouseButton(event);
            break;
        case SDL_MOUSEMOTION:
            TranslateMouseMotion(event);
            break;
        case SDL_MOUSEWHEEL:
            TranslateMouseWheel(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            TranslateFinger(event);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            TranslateControllerButton(event);
            break;
        case SDL_CONTROLLERAXISMOTION:
            TranslateStick(event);
            break;
        case SDL_TEXTINPUT:
            _keyboard.AppendText(event.text.text);
            break;
        case SDL_TEXTEDITING:
            _keyboard.SetComposition(event.edit.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            break;
        default:
            break;
    }
}

bool WindowEvents::Defer(const SDL_Event& event) {
    const auto source = PressSource(event);
    // A release right after its press would hide the press: a touch would go from Began to Ended
    // before the game read it.
    if (!_deferring && source && IsRelease(event) && _pressedThisFrame.contains(*source)) {
        _deferring = true;
    }
    // Once one release waits, everything after it waits too, even events of other sources, so the
    // order stays as it came.
    if (_deferring) {
        _waiting.push_back(event);
        return true;
    }
    if (source && !IsRelease(event)) {
        _pressedThisFrame.insert(*source);
    }
    return false;
}

void WindowEvents::SetSize(const glm::ivec2& windowSize, const glm::ivec2& pixelSize) {
    // A minimised window can report zero, and _windowSize is a divisor later.
    _windowSize = glm::max(windowSize, glm::ivec2(1));
    _pixelSize = glm::max(pixelSize, glm::ivec2(1));
}

void WindowEvents::TranslateWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            _quitRequested = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            LoseFocus();
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // Keeps the pixels per window unit; the window corrects it from the drawable size.
            const glm::ivec2 size(event.window.data1, event.window.data2);
            // The old sizes are still in place here, and multiplying comes before the integer
            // division: 1600x900, after 2560x1440 pixels for 1280x720, gives 3200x1800.
            SetSize(size, size * _pixelSize / _windowSize);
            break;
        }
        default:
            break;
    }
}

void WindowEvents::TranslateKey(const SDL_Event& event) {
    const KeyCode key = KeyOfSdlKey(event.key.keysym.sym);
    if (key == KeyCode::None) {
        return;
    }
    if (event.type == SDL_KEYDOWN) {
        _keyboard.Press(key);
    } else {
        _keyboard.Release(key);
    }
}

void WindowEvents::TranslateMouseButton(const SDL_Event& event) {
    if (IsBackButton(event)) {
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            _keyboard.Press(KeyCode::Escape);
        } else {
            _keyboard.Release(KeyCode::Escape);
        }
        return;
    }
    if (!IsLeftButton(event)) {
        return;
    }
    const glm::vec2 position = MousePixels(event.button.x, event.button.y);
    _mouse.position = position;
    const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
    if (pressed == _mouse.leftHeld) {
        return;
    }
    _mouse.leftHeld = pressed;
    if (pressed && _mouseAsTouch) {
        _mouseTouchId = FreeTouchId();
        _mouse.leftIsTouch = true;
        PressTouch(*_mouseTouchId, position);
    } else if (_mouseTouchId) {
        ReleaseTouch(*_mouseTouchId, position);
        _mouseTouchId.reset();
        _mouse.leftIsTouch = false;
    } else {
        _pointers.Set(Ui::PointerInput::MouseId, position, pressed);
    }
}

void WindowEvents::TranslateMouseMotion(const SDL_Event& event) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    const glm::vec2 position = MousePixels(event.motion.x, event.motion.y);
    // Several motion events can come in a frame, so their steps add up until BeginFrame clears
    // them.
    _mouse.motion += position - _mouse.position;
    _mouse.position = position;
    if (_mouseTouchId) {
        MoveTouch(*_mouseTouchId, position);
    } else {
        _pointers.Set(Ui::PointerInput::MouseId, position, _mouse.leftHeld);
    }
}

void WindowEvents::TranslateMouseWheel(const SDL_Event& event) {
    if (event.wheel.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    glm::vec2 steps(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y));
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
        steps = -steps;
    }
    _pointers.Scroll(_mouse.position, steps);
}

void WindowEvents::TranslateControllerButton(const SDL_Event& event) {
    const KeyCode key = KeyOfControllerButton(event.cbutton.button);
    if (key == KeyCode::None) {
        return;
    }
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        _keyboard.Press(key);
    } else {
        _keyboard.Release(key);
    }
}

// The left stick presses the d-pad's key of the way it leans.
void WindowEvents::TranslateStick(const SDL_Event& event) {
    const std::optional<InputEvent> stick = InputEventOf(event);
    if (!stick) {
        return;
    }
    const auto& [axis, value] = std::get<StickEvent>(*stick);
    const bool x = axis == StickEvent::Axis::X;
    LeanStick(x ? KeyCode::GamepadLeft : KeyCode::GamepadUp, -value);
    LeanStick(x ? KeyCode::GamepadRight : KeyCode::GamepadDown, value);
}

void WindowEvents::LeanStick(KeyCode direction, int lean) {
    const bool held = _stickHeld.contains(direction);
    if (!held && lean >= StickPressValue) {
        _stickHeld.insert(direction);
        _keyboard.Press(direction);
    } else if (held && lean < StickReleaseValue) {
        _stickHeld.erase(direction);
        _keyboard.Release(direction);
    }
}

// Opened controllers send their events until the window's events end.
void WindowEvents::OpenController(int deviceIndex) {
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        _controllers.push_back(controller);
    }
}

void WindowEvents::CloseController(int instanceId) {
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(instanceId);
    const auto found = std::find(_controllers.begin(), _controllers.end(), controller);
    if (controller != nullptr && found != _controllers.end()) {
        SDL_GameControllerClose(controller);
        _controllers.erase(found);
    }
}

void WindowEvents::TranslateFinger(const SDL_Event& event) {
    // Finger ids are told apart per touch device, so the key holds both.
    const FingerKey key{event.tfinger.touchId, event.tfinger.fingerId};
    const glm::vec2 position = NormalisedPixels(event.tfinger.x, event.tfinger.y);
    // A finger dropped by LoseFocus is not found, so its later motion and lift are ignored.
    const auto found = _fingers.find(key);
    if (event.type == SDL_FINGERDOWN) {
        if (found == _fingers.end()) {
            const int id = FreeTouchId();
            _fingers.emplace(key, id);
            PressTouch(id, position);
        }
    } else if (found != _fingers.end()) {
        if (event.type == SDL_FINGERMOTION) {
            MoveTouch(found->second, position);
        } else {
            ReleaseTouch(found->second, position);
            _fingers.erase(found);
        }
    }
}

void WindowEvents::PressTouch(int id, const glm::vec2& position) {
    _touches.Begin(id, position);
    _pointers.Set(id, position, true);
}

void WindowEvents::MoveTouch(int id, const glm::vec2& position) {
    _touches.Move(id, position);
    _pointers.Set(id, position, true);
}

void WindowEvents::ReleaseTouch(int id, const glm::vec2& position) {
    _touches.End(id, position);
    _pointers.Set(id, position, false);
    _liftedPointers.push_back(id);
}

// Fingers and the held button are lost with the focus: their touches are canceled and their
// pointers released where they were.
void WindowEvents::LoseFocus() {
    _touches.CancelAll();
    for (const auto& [key, id] : _fingers) {
        _pointers.Remove(id);
    }
    _fingers.clear();
    if (_mouseTouchId) {
        _pointers.Remove(*_mouseTouchId);
        _mouseTouchId.reset();
    } else if (_mouse.leftHeld) {
        _pointers.Set(Ui::PointerInput::MouseId, _mouse.position, false);
    }
    _mouse.leftHeld = false;
    _mouse.leftIsTouch = false;
}

void WindowEvents::SetPaused(bool paused) {
    // Minimising can bring both a minimised and a focus-lost event; the engine is told only of a
    // change.
    if (paused != _paused) {
        _paused = paused;
        _engine.SetAppPaused(paused);
    }
}

int WindowEvents::FreeTouchId() const {
    int id = 0;
    // Ended and canceled touches count until the next BeginFrame, so an id is not given out again
    // in the frame that reports its end. With 0 and 2 listed the result is 1.
    while (_touches.Contains(id)) {
        ++id;
    }
    return id;
}

// The centre of the pixel under the mouse.
glm::vec2 WindowEvents::MousePixels(int x, int y) const {
    const glm::vec2 scale = glm::vec2(_pixelSize) / glm::vec2(_windowSize);
    // SDL counts y down from the top. With 2560x1440 pixels for a 1280x720 window, the mouse at
    // (0, 0) gives (1, 1439).
    return {(x + 0.5f) * scale.x, _pixelSize.y - (y + 0.5f) * scale.y};
}

glm::vec2 WindowEvents::NormalisedPixels(float x, float y) const {
    // Finger coordinates run from 0 to 1 from the top-left corner: (0.25, 0.25) on 2560x1440 gives
    // (640, 1080).
    return {x * _pixelSize.x, _pixelSize.y - y * _pixelSize.y};
}

}  // namespace Platform

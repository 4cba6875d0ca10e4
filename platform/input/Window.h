#pragma once

#include <glm/vec2.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/WindowEvents.h"

struct SDL_Window;

namespace Platform {

struct WindowOptions {
    std::string title = "Tarrowind";
    glm::ivec2 size{1280, 720};  // ignored when fullscreen
    bool fullscreen = false;     // the desktop's resolution
};

// No display to open a window on; the text says why ("DISPLAY is not set", ...).
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A desktop window with a current OpenGL 3.3 core context (loaded through libepoxy), swapping
// in step with the display where the driver allows it (Vsync). Its events go to the keyboard, the
// pointers, the touch list and the engine's app pause (see WindowEvents). Opens on the display of
// DISPLAY, else WAYLAND_DISPLAY, unless SDL_VIDEODRIVER names SDL's driver. Throws NoDisplayError
// when there is no such display, std::runtime_error when SDL cannot give a window or the context.
// One window at a time; main thread only.
class Window {
public:
    Window(const WindowOptions& options, Engine& engine, Keyboard& keyboard,
           Ui::PointerInput& pointers);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Once a frame, in the engine's input stage.
    void PumpEvents();
    // For recorded play, in place of PumpEvents: SDL's queued events as recorded play stores
    // them, untranslated; UpdateSize then reads the window's size into the events.
    std::vector<InputEvent> TakeEvents();
    void UpdateSize();
    void SwapBuffers();

    // The swap was asked to wait for the display, and the driver took it; a driver may still
    // return at once.
    bool Vsync() const { return _vsync; }
    // Of the display the window is on; 0 when unknown.
    int RefreshRate() const;

    // The size of the default framebuffer.
    const glm::ivec2& PixelSize() const { return _events.PixelSize(); }
    bool QuitRequested() const { return _events.QuitRequested(); }
    WindowEvents& Events() { return _events; }

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    bool _vsync = false;
    bool _gameControllers = false;
    WindowEvents _events;
};

}  // namespace Platform

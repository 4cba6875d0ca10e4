#include "platform/input/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <link.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/input/SdlInputEvent.h"

namespace Platform {

namespace {

[[noreturn]] void Fail(const char* step) {
    throw std::runtime_error(fmt::format("Window: {} failed: {}", step, SDL_GetError()));
}

// SDL reads these attributes when it creates the window and the context, so they must be set
// before either.
void RequestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// The libraries SDL loaded for the window and its context stay loaded for the process, so that
// leak checkers can still reach what they keep until exit.
void KeepLibrariesLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // The main program is listed with an empty name and needs no pinning.
            if (info->dlpi_name[0] != '\0') {
                // RTLD_NOLOAD only finds a library that is already loaded; RTLD_NODELETE makes it
                // stay when SDL closes it.
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The driver of the display the environment names, unless SDL_VIDEODRIVER names one: left to
// itself, SDL falls back to a driver without a screen. Gives the display's name.
std::string ChooseDisplayDriver() {
    if (const char* display = Variable("DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        return display;
    }
    if (const char* display = Variable("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
        return display;
    }
    throw NoDisplayError("DISPLAY is not set");
}

void StartVideo() {
    if (Variable("SDL_VIDEODRIVER") != nullptr) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Fail("SDL_InitSubSystem");
        }
        return;
    }
    const std::string display = ChooseDisplayDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw NoDisplayError(fmt::format("cannot open the display {}", display));
    }
}

Uint32 WindowFlags(const WindowOptions& options) {
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    return options.fullscreen ? flags | SDL_WINDOW_FULLSCREEN_DESKTOP : flags;
}

}  // namespace

Window::Window(const WindowOptions& options, Engine& engine, Keyboard& keyboard,
               Ui::PointerInput& pointers)
    : _events(engine, keyboard, pointers) {
    // Fingers are touches only, never a second mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    StartVideo();
    RequestContext();
    _window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.x, options.size.y, WindowFlags(options));
    if (_window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("SDL_CreateWindow");
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Fail("SDL_GL_CreateContext");
    }
    KeepLibrariesLoaded();
    _gameControllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_gameControllers) {
        Log::Warning("[Window] no game controllers: {}", SDL_GetError());
    }
    _vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!_vsync) {
        Log::Info("[Window] no vsync: {}", SDL_GetError());
    }
    UpdateSize();
}

Window::~Window() {
    if (_gameControllers) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PumpEvents() {
    _events.Pump();
    UpdateSize();
}

std::vector<InputEvent> Window::TakeEvents() {
    std::vector<InputEvent> events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (std::optional<InputEvent> read = InputEventOf(event)) {
            events.push_back(*read);
        }
    }
    return events;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(_window);
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    return SDL_GetWindowDisplayMode(_window, &mode) == 0 ? mode.refresh_rate : 0;
}

void Window::UpdateSize() {
    glm::ivec2 windowSize;
    glm::ivec2 pixelSize;
    SDL_GetWindowSize(_window, &windowSize.x, &windowSize.y);
    // On a high-DPI display this can be larger than the window size, for example 2560x1440 for
    // 1280x720.
    SDL_GL_GetDrawableSize(_window, &pixelSize.x, &pixelSize.y);
    _events.SetSize(windowSize, pixelSize);
}

}  // namespace Platform

#pragma once

#include <sys/types.h>

#include <chrono>
#include <glm/vec2.hpp>
#include <string>

using Display = struct _XDisplay;

namespace Testing {

// A player at an X display: finds the window of a game process and drives it with the XTEST
// extension, whose fake key, button and motion events reach the game through the X server as
// a real keyboard's and mouse's do. Points are window pixels from the top-left corner.
class DesktopUser {
public:
    // Waits up to `timeout` for a mapped window of the process.
    DesktopUser(const std::string& display, pid_t game, std::chrono::seconds timeout);
    ~DesktopUser();
    DesktopUser(const DesktopUser&) = delete;
    DesktopUser& operator=(const DesktopUser&) = delete;

    // Empty once the window was found; otherwise why not.
    const std::string& Error() const { return _error; }
    const glm::ivec2& WindowSize() const { return _size; }

    void MoveTo(const glm::ivec2& point);
    // A key by its X keysym name ("w").
    void HoldKey(const std::string& key, std::chrono::milliseconds duration);
    // The left button held at the point for the duration, without moving.
    void HoldButton(const glm::ivec2& point, std::chrono::milliseconds duration);
    // As a window manager does when the close button is clicked: a WM_DELETE_WINDOW message.
    void CloseWindow();

private:
    bool FindWindow(pid_t game);
    void Flush();

    Display* _display = nullptr;
    unsigned long _window = 0;
    glm::ivec2 _origin{0};
    glm::ivec2 _size{0};
    std::string _error;
};

}  // namespace Testing

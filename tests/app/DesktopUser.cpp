/*
 * Finds a game's window on an X display and sends it fake input. The constructor connects, checks
 * for XTEST and polls until a viewable window of the process turns up, keeping its position and
 * size; a failure ends in the error text instead. The input methods build on that stored state, so
 * they may be called only while Error() is empty. Each one flushes its requests, as Xlib otherwise
 * holds them in a buffer on the client's side.
 */
#include "DesktopUser.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <thread>
#include <vector>

namespace Testing {

using namespace std::chrono_literals;

namespace {

// The _NET_WM_PID the window's toolkit set on it, 0 for none.
unsigned long WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib returns 32-bit property items as an array of long, whatever the size of long, hence
        // the cast to unsigned long and not to a 32-bit type.
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = *reinterpret_cast<unsigned long*>(data);
        }
        // Outside the inner test because Xlib can return a buffer for a property of another type
        // too, and it has to be freed all the same.
        XFree(data);
    }
    return pid;
}

// Lists the direct children of the root window and goes no deeper. A window that a window manager
// has wrapped in a frame is a grandchild and does not appear.
std::vector<Window> TopLevelWindows(Display* display) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> windows;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        windows.assign(children, children + count);
        XFree(children);
    }
    return windows;
}

}  // namespace

DesktopUser::DesktopUser(const std::string& display, pid_t game, std::chrono::seconds timeout) {
    _display = XOpenDisplay(display.c_str());
    if (_display == nullptr) {
        _error = "cannot open display " + display;
        return;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(_display, &event, &error, &major, &minor)) {
        _error = "the X server has no XTEST extension";
        return;
    }
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The window is looked for before the clock is read, so even a timeout of 0 gets one try.
    while (!FindWindow(game)) {
        if (std::chrono::steady_clock::now() > end) {
            _error = "no mapped window of process " + std::to_string(game);
            return;
        }
        std::this_thread::sleep_for(100ms);
    }
}

DesktopUser::~DesktopUser() {
    if (_display != nullptr) {
        XCloseDisplay(_display);
    }
}

bool DesktopUser::FindWindow(pid_t game) {
    const Atom pidAtom = XInternAtom(_display, "_NET_WM_PID", False);
    for (const Window window : TopLevelWindows(_display)) {
        XWindowAttributes attributes;
        // The order counts: attributes is filled in by the second call and may be read only after
        // that succeeded. IsViewable asks that the window and its ancestors are all mapped.
        if (WindowPid(_display, window, pidAtom) != static_cast<unsigned long>(game) ||
            !XGetWindowAttributes(_display, window, &attributes) ||
            attributes.map_state != IsViewable) {
            continue;
        }
        Window child = 0;
        // Stores where the window's top-left pixel lies on the screen. This happens once, so a
        // window that moves later would make MoveTo miss its points.
        XTranslateCoordinates(_display, window, DefaultRootWindow(_display), 0, 0, &_origin.x,
                              &_origin.y, &child);
        _size = {attributes.width, attributes.height};
        _window = window;
        return true;
    }
    return false;
}

void DesktopUser::Flush() {
    XFlush(_display);
}

void DesktopUser::MoveTo(const glm::ivec2& point) {
    // For a window at (100, 50) the point (10, 20) becomes the screen position (110, 70).
    const glm::ivec2 screen = _origin + point;
    XTestFakeMotionEvent(_display, DefaultScreen(_display), screen.x, screen.y, CurrentTime);
    Flush();
}

// The X server gives key events to the window that has the focus; nothing here sets it.
void DesktopUser::HoldKey(const std::string& key, std::chrono::milliseconds duration) {
    const KeyCode code = XKeysymToKeycode(_display, XStringToKeysym(key.c_str()));
    XTestFakeKeyEvent(_display, code, True, CurrentTime);
    // Without this the press could wait in Xlib's buffer during the sleep and arrive together with
    // the release, as a key held for no time.
    Flush();
    std::this_thread::sleep_for(duration);
    XTestFakeKeyEvent(_display, code, False, CurrentTime);
    Flush();
}

void DesktopUser::HoldButton(const glm::ivec2& point, std::chrono::milliseconds duration) {
    // A fake button event carries no position and acts where the pointer is, so the move has to
    // come first.
    MoveTo(point);
    XTestFakeButtonEvent(_display, Button1, True, CurrentTime);
    Flush();
    std::this_thread::sleep_for(duration);
    XTestFakeButtonEvent(_display, Button1, False, CurrentTime);
    Flush();
}

void DesktopUser::CloseWindow() {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = _window;
    event.xclient.message_type = XInternAtom(_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window. That client decides what to do with the request; the window is not destroyed here.
    XSendEvent(_display, _window, False, NoEventMask, &event);
    Flush();
}

}  // namespace Testing

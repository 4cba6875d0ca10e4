#pragma once

#include <sys/types.h>

#include <string>

namespace Platform::Testing {

// An Xvfb server of its own on a display number it picks itself, stopped on destruction.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // False when Xvfb is not installed; Error() says why it did not start otherwise.
    bool Installed() const { return _installed; }
    bool Running() const { return !_name.empty(); }
    const std::string& Error() const { return _error; }
    // ":N", for DISPLAY.
    const std::string& Name() const { return _name; }

private:
    void Start();

    pid_t _pid = -1;
    bool _installed = true;
    std::string _name;
    std::string _error;
};

}  // namespace Platform::Testing

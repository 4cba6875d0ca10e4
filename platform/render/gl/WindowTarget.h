#pragma once

#include "platform/render/gl/RenderTarget.h"

namespace Platform {
class Window;
}

namespace Platform::GL {

// The window's default framebuffer, at the window's current pixel size; shown by
// Window::SwapBuffers. Needs the window's context current.
class WindowTarget : public RenderTarget {
public:
    explicit WindowTarget(const Window& window) : _window(window) {}

    int Width() const override;
    int Height() const override;
    void Bind() const override;

private:
    const Window& _window;
};

}  // namespace Platform::GL

/*
 * Asks the window for its pixel size on each call, so a resize reaches the viewport at the next
 * Bind.
 */
#include "platform/render/gl/WindowTarget.h"

#include <epoxy/gl.h>

#include "platform/input/Window.h"

namespace Platform::GL {

int WindowTarget::Width() const {
    return _window.PixelSize().x;
}

int WindowTarget::Height() const {
    return _window.PixelSize().y;
}

void WindowTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Width(), Height());
}

}  // namespace Platform::GL

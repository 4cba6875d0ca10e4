/*
 * Draws off screen into a framebuffer with a colour and a depth renderbuffer, and copies the
 * colour back as an image. Bind comes before drawing and ReadImage after it. Every method that
 * touches OpenGL needs the context current, the destructor included.
 */
#include "platform/render/gl/FrameTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>

namespace Platform::GL {

// Leaves the new framebuffer bound, but the viewport is not set until Bind.
FrameTarget::FrameTarget(int width, int height) : _width(width), _height(height) {
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glGenRenderbuffers(1, &_color);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Called by hand because the destructor does not run for an object whose constructor
        // throws.
        Release();
        throw std::runtime_error("OpenGL: the off-screen framebuffer is incomplete");
    }
}

FrameTarget::~FrameTarget() {
    Release();
}

void FrameTarget::Release() {
    glDeleteRenderbuffers(1, &_depth);
    glDeleteRenderbuffers(1, &_color);
    glDeleteFramebuffers(1, &_framebuffer);
}

void FrameTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // The viewport belongs to the context, not the framebuffer, so it is set again with each bind.
    glViewport(0, 0, _width, _height);
}

Image FrameTarget::ReadImage() const {
    Image image{_width, _height, std::vector<std::uint8_t>(std::size_t(_width) * _height * 4)};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    // Rows are then written without padding, which matches the width * 4 bytes per row allocated
    // above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels.data());
    // OpenGL's first row is the bottom one.
    const std::size_t row = std::size_t(_width) * 4;
    // Swaps rows from both ends up to the middle. With height 5, rows 0 and 1 trade with 4 and 3,
    // and row 2 stays.
    for (int y = 0; y < _height / 2; ++y) {
        std::swap_ranges(image.Pixels.begin() + y * row, image.Pixels.begin() + (y + 1) * row,
                         image.Pixels.begin() + (_height - 1 - y) * row);
    }
    return image;
}

}  // namespace Platform::GL

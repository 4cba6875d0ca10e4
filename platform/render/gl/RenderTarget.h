#pragma once

namespace Platform::GL {

// What a frame is drawn into: an off-screen framebuffer, or a window's default one.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Binds it for drawing, with the viewport over all of it.
    virtual void Bind() const = 0;
};

}  // namespace Platform::GL

#pragma once

#include "platform/io/Png.h"
#include "platform/render/gl/RenderTarget.h"

namespace Platform::GL {

// An off-screen framebuffer: RGBA8 colour and 32-bit depth. Needs a current context.
class FrameTarget : public RenderTarget {
public:
    FrameTarget(int width, int height);
    ~FrameTarget() override;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    int Width() const override { return _width; }
    int Height() const override { return _height; }
    void Bind() const override;
    // Waits for the drawing; rows from the top of the picture down.
    Image ReadImage() const;

private:
    void Release();

    int _width;
    int _height;
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _depth = 0;
};

}  // namespace Platform::GL

#pragma once

#include "platform/io/Png.h"

namespace Platform::GL {

// An off-screen framebuffer: RGBA8 colour and 32-bit depth. Needs a current context.
class FrameTarget {
public:
    FrameTarget(int width, int height);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    void Bind() const;
    // Waits for the drawing; rows from the top of the picture down.
    Image ReadImage() const;

private:
    int _width;
    int _height;
    unsigned _framebuffer = 0;
    unsigned _color = 0;
    unsigned _depth = 0;
};

}  // namespace Platform::GL

#pragma once

#include <vector>

#include "platform/io/Png.h"
#include "platform/render/Color32.h"

namespace Tarrowind::Content {

// A picture being drawn: RGBA pixels, x from the left, y from the top, clear at the start.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    // Reads outside the canvas give clear black; writes outside it are dropped.
    Platform::Color32 Get(int x, int y) const;
    void Set(int x, int y, Platform::Color32 color);
    void FillRect(int x, int y, int width, int height, Platform::Color32 color);
    // Copies every pixel of `source` with its top-left corner at (x, y).
    void Paste(const Canvas& source, int x, int y);

    Platform::Image ToImage() const;

private:
    int _width;
    int _height;
    std::vector<Platform::Color32> _pixels;
};

// `color` with red, green and blue scaled by `factor` (clamped), alpha kept.
Platform::Color32 Shade(Platform::Color32 color, float factor);
// From `a` at t = 0 to `b` at t = 1, alpha included.
Platform::Color32 Mix(Platform::Color32 a, Platform::Color32 b, float t);

}  // namespace Tarrowind::Content

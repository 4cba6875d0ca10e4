/*
 * Draws round button pictures from shapes that are mere tests of whether a point lies inside them.
 * PaintControl chooses the shapes for a control, Paint stacks them as layers, and Coverage samples
 * each test over a grid within the pixel to turn its hard edge into a soft one. Shapes work in a
 * space centred on the picture with y up, and Coverage alone converts from pixel rows, which run
 * down.
 */
#include "ControlPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace Tarrowind::Content {

namespace {

// A point of the picture: x to the right, y up, -1..1 across the picture.
struct Point {
    float x;
    float y;
};

using Inside = std::function<bool(Point)>;

// Samples per pixel along each axis, for soft edges.
constexpr int Samples = 4;

float Length(Point p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// The radius is captured by value because the returned test outlives this call; the other shapes
// do the same.
Inside Disc(float radius) {
    return [radius](Point p) { return Length(p) <= radius; };
}

Inside Ring(float radius, float width) {
    // The width straddles the radius: Ring(0.9, 0.1) covers distances 0.85 to 0.95, so radius plus
    // half the width must stay within 1.
    return [=](Point p) { return std::abs(Length(p) - radius) <= width * 0.5f; };
}

// An upward chevron whose tip is at height `tip`.
Inside Chevron(float tip, float flip = 1.0f) {
    return [=](Point p) {
        // Depth is how far the point lies straight below the upper edge, which falls 0.9 per unit
        // sideways. With tip 0.45 and x = 0.2 the edge is at 0.27, so y from 0.07 to 0.27 is
        // inside. A flip of -1 mirrors the chevron to point down.
        const float depth = tip - p.y * flip - std::abs(p.x) * 0.9f;
        return std::abs(p.x) <= 0.42f && depth >= 0.0f && depth <= 0.2f;
    };
}

Inside ArrowUp() {
    return [](Point p) {
        // The head is 0.4 wide on either side at y = 0 and narrows to its tip at y = 0.5.
        const bool head = p.y >= 0.0f && p.y <= 0.5f - std::abs(p.x) * 1.25f;
        const bool shaft = std::abs(p.x) <= 0.13f && p.y >= -0.45f && p.y <= 0.0f;
        return head || shaft;
    };
}

// An ellipse about `centre` with half axes `a` (along its own x) and `b`, turned by `angle`.
Inside Ellipse(Point centre, float a, float b, float angle) {
    return [=](Point p) {
        const float dx = p.x - centre.x;
        const float dy = p.y - centre.y;
        // Turns the offset back by the angle, so that the plain ellipse equation holds along the
        // shape's own axes.
        const float u = dx * std::cos(angle) + dy * std::sin(angle);
        const float v = -dx * std::sin(angle) + dy * std::cos(angle);
        return (u * u) / (a * a) + (v * v) / (b * b) <= 1.0f;
    };
}

Inside Either(Inside a, Inside b) {
    return [a = std::move(a), b = std::move(b)](Point p) { return a(p) || b(p); };
}

// One layer: white of this alpha where the shape covers the pixel.
struct Layer {
    Inside shape;
    float alpha;
};

float Coverage(const Inside& shape, int x, int y) {
    int inside = 0;
    for (int sy = 0; sy < Samples; ++sy) {
        for (int sx = 0; sx < Samples; ++sx) {
            // Samples sit at the centres of the sub-cells, at 0.125, 0.375, 0.625 and 0.875 of the
            // pixel, so none falls on a border shared with a neighbour.
            const float px = x + (sx + 0.5f) / Samples;
            const float py = y + (sy + 0.5f) / Samples;
            inside +=
                shape({px / ControlImageSize * 2.0f - 1.0f, 1.0f - py / ControlImageSize * 2.0f});
        }
    }
    return float(inside) / (Samples * Samples);
}

// The layers one over the other, white throughout: only the alpha differs.
Canvas Paint(const std::vector<Layer>& layers) {
    Canvas canvas(ControlImageSize, ControlImageSize);
    for (int y = 0; y < ControlImageSize; ++y) {
        for (int x = 0; x < ControlImageSize; ++x) {
            float alpha = 0.0f;
            for (const Layer& layer : layers) {
                const float a = layer.alpha * Coverage(layer.shape, x, y);
                // Puts the layer over what is already there: a 0.6 rim on a 0.3 disc gives 0.6 +
                // 0.3 * 0.4 = 0.72. With layer alphas up to 1 the result cannot pass 1, so the
                // byte below fits.
                alpha = a + alpha * (1.0f - a);
            }
            const auto byte = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
            canvas.Set(x, y, {255, 255, 255, byte});
        }
    }
    return canvas;
}

// A round button: a faint disc with a rim, and its symbol.
Canvas Button(Inside symbol) {
    return Paint({{Disc(0.97f), 0.3f}, {Ring(0.9f, 0.1f), 0.6f}, {std::move(symbol), 0.95f}});
}

constexpr float Up = 1.0f;
constexpr float Down = -1.0f;

const std::array<std::pair<std::string_view, ControlShape>, 9> Names = {{
    {"stickBase", ControlShape::StickBase},
    {"stickKnob", ControlShape::StickKnob},
    {"jump", ControlShape::Jump},
    {"flyUp", ControlShape::FlyUp},
    {"flyDown", ControlShape::FlyDown},
    {"flySwitch", ControlShape::FlySwitch},
    {"walkSwitch", ControlShape::WalkSwitch},
    {"ringOuter", ControlShape::RingOuter},
    {"ringInner", ControlShape::RingInner},
}};

}  // namespace

std::optional<ControlShape> ParseControlShape(std::string_view name) {
    // The match is exact, case included.
    for (const auto& [text, shape] : Names) {
        if (text == name) {
            return shape;
        }
    }
    return std::nullopt;
}

Canvas PaintControl(ControlShape shape) {
    switch (shape) {
        case ControlShape::StickBase:
            return Paint({{Disc(0.97f), 0.15f}, {Ring(0.93f, 0.06f), 0.5f}});
        case ControlShape::StickKnob:
            return Paint({{Disc(0.97f), 0.45f}, {Disc(0.7f), 0.25f}, {Ring(0.92f, 0.08f), 0.5f}});
        case ControlShape::Jump:
            return Button(ArrowUp());
        case ControlShape::FlyUp:
            return Button(Either(Chevron(0.45f, Up), Chevron(0.05f, Up)));
        case ControlShape::FlyDown:
            return Button(Either(Chevron(0.45f, Down), Chevron(0.05f, Down)));
        case ControlShape::FlySwitch:
            // Opposite angles mirror the two ellipses, and their outer ends are the raised ones.
            return Button(Either(Ellipse({-0.3f, 0.08f}, 0.34f, 0.13f, -0.5f),
                                 Ellipse({0.3f, 0.08f}, 0.34f, 0.13f, 0.5f)));
        case ControlShape::WalkSwitch:
            return Button(Either(Ellipse({-0.17f, -0.15f}, 0.13f, 0.26f, 0.15f),
                                 Ellipse({0.17f, 0.2f}, 0.13f, 0.26f, -0.15f)));
        case ControlShape::RingOuter:
            return Paint({{Ring(0.9f, 0.12f), 1.0f}});
        case ControlShape::RingInner:
            return Paint({{Disc(0.78f), 1.0f}});
    }
    // Reached just for a value outside the enumerators, which gives a clear picture.
    return Canvas(ControlImageSize, ControlImageSize);
}

}  // namespace Tarrowind::Content

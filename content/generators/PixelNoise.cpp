/*
 * Makes repeatable noise by hashing the seed with integer coordinates. Value hashes the pixel
 * itself, while Smooth blends the hashes of the four grid corners around it. With a period set,
 * coordinates are wrapped before hashing, which makes opposite edges meet.
 */
#include "PixelNoise.h"

namespace Tarrowind::Content {

namespace {

// Integer steps only: floors of negative coordinates without floating point.
int FloorDiv(int value, int divisor) {
    const int quotient = value / divisor;
    // Division truncates towards zero, so -1 / 4 gives 0 where the floor is -1. The divisor must
    // be positive.
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

int Wrap(int value, int period) {
    return value - FloorDiv(value, period) * period;
}

float Ease(float t) {
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

std::uint32_t PixelNoise::Hash(int x, int y) const {
    std::uint32_t h =
        _seed * 0x9e3779b9u ^ std::uint32_t(x) * 0x85ebca6bu ^ std::uint32_t(y) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float PixelNoise::Value(int x, int y) const {
    if (_period > 0) {
        x = Wrap(x, _period);
        y = Wrap(y, _period);
    }
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
    return float(Hash(x, y) >> 8) / float(1u << 24);
}

float PixelNoise::Corner(int cx, int cy, int cell) const {
    if (_period > 0) {
        // Corners wrap in cells: period 16 and cell 4 make corner 4 equal corner 0.
        cx = Wrap(cx, _period / cell);
        cy = Wrap(cy, _period / cell);
    }
    return float(Hash(cx, cy) >> 8) / float(1u << 24);
}

float PixelNoise::Smooth(int x, int y, int cell) const {
    const int cx = FloorDiv(x, cell);
    const int cy = FloorDiv(y, cell);
    const float fx = Ease(float(x - cx * cell) / float(cell));
    const float fy = Ease(float(y - cy * cell) / float(cell));
    const float top = Corner(cx, cy, cell) + (Corner(cx + 1, cy, cell) - Corner(cx, cy, cell)) * fx;
    const float bottom =
        Corner(cx, cy + 1, cell) + (Corner(cx + 1, cy + 1, cell) - Corner(cx, cy + 1, cell)) * fx;
    return top + (bottom - top) * fy;
}

}  // namespace Tarrowind::Content

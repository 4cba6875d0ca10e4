#pragma once

#include <cstdint>

namespace Tarrowind::Content {

// Seeded noise for pixel art from integer hashing only, so the same seed draws the same pixels
// with every compiler and processor. With a period it repeats every `period` pixels on both
// axes, so that tiles drawn with it join without seams.
class PixelNoise {
public:
    explicit PixelNoise(std::uint32_t seed, int period = 0) : _seed(seed), _period(period) {}

    // 0..1, independent for every pixel.
    float Value(int x, int y) const;
    // 0..1, smooth between the corners of a grid `cell` pixels wide; `cell` divides the period.
    float Smooth(int x, int y, int cell) const;

private:
    float Corner(int cx, int cy, int cell) const;
    std::uint32_t Hash(int x, int y) const;

    std::uint32_t _seed;
    int _period;
};

}  // namespace Tarrowind::Content

#pragma once

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <span>
#include <string_view>

#include "voxel/Vector3i.h"

namespace VoxelEngine {

// Ken Perlin's bit-manipulation 3D simplex noise, seeded by a string. Every value is the one
// the reference formulas give in single-precision float, bit for bit (the file is compiled
// without floating-point contraction). Coordinates must be finite and well inside the int
// range. Immutable after construction: safe to share between threads.
class SimplexNoise3D {
public:
    // T[n] is the n-th UTF-16 code unit of the UTF-8 seed, 0 past its end; only eight count.
    explicit SimplexNoise3D(std::string_view seed);

    // About -1..1. Uses BMI2 and AVX2 where the processor has them.
    float Noise(float x, float y, float z) const;
    // out[n] = Noise(points[n]) for every n, bit for bit; out is as long as points. Eight
    // points at a time with AVX2, the rest one by one.
    void Noise(std::span<const glm::vec3> points, std::span<float> out) const;
    // Octaves of Noise at (x, y, z) / multiplier; 0 when octaves < 1.
    float CoherentNoise(float x, float y, float z, int octaves, int multiplier, float amplitude,
                        float lacunarity, float persistence) const;
    // 0..255; a cell is a cave when this is 0.
    int GetDensity(const Vector3i& loc) const;
    // The terrain height noise, 0.5 × Noise(x / 50, 0, z / 50).
    float Height(float x, float z) const;

    // The same values as the calls one by one, eight at a time with AVX2, else four:
    // densities[n] = GetDensity(x, yBegin + n, z) and heights[n] = Height(x, zBegin + n).
    void GetDensities(int x, int yBegin, int z, std::span<int> densities) const;
    void Heights(int x, int zBegin, std::span<float> heights) const;

    const std::array<int, 8>& T() const { return _t; }

    // truncate(v) for v > 0, else truncate(v) - 1: 0 maps to -1.
    static int FastFloor(float v) { return static_cast<int>(v) - static_cast<int>(!(v > 0)); }

    // Four lanes (a compiler vector extension).
    using Floats = float __attribute__((vector_size(16)));
    using Ints = std::int32_t __attribute__((vector_size(16)));

private:
    static constexpr int NibbleCube = 16 * 16 * 16;

    void BuildHashTables();

    std::array<int, 8> _t{};
    // shuffle's terms for bits 0..3 and for bits 4..7 of the cell coordinates, indexed by the
    // nibbles of i, j, k (i most significant), each sum kept modulo 64 (the kernel reads bits
    // 0..5 of the hash only) and doubled, so that a gradient row's offset is one address away.
    alignas(64) std::array<std::uint8_t, NibbleCube> _lowNibbleSums{};
    alignas(64) std::array<std::uint8_t, NibbleCube> _highNibbleSums{};
};

}  // namespace VoxelEngine

/*
 * Computes simplex noise one corner at a time, in the simplest form, to serve as the expected
 * value in tests. Noise finds the cell and NoiseInCell sets up the offsets, then kay is called
 * four times and moves from corner to corner through the member array A. CoherentNoise sums
 * octaves of this, and GetDensity and Height call it with fixed settings. Since the calls share
 * member state, one object must not be used from several threads at once.
 */
#pragma once

#include <algorithm>
#include <array>

namespace VoxelEngine::Testing {

// A plain, slow transcription of the reference noise formulas, state and all: the oracle the
// fast implementation must match bit for bit.
class ReferenceSimplexNoise {
public:
    explicit ReferenceSimplexNoise(const std::array<int, 8>& table) : T(table) {}

    float Noise(float x, float y, float z) {
        s = (x + y + z) * onethird;
        return NoiseInCell(x, y, z, fastfloor(x + s), fastfloor(y + s), fastfloor(z + s));
    }

    // The noise with the simplex cell given instead of found.
    float NoiseInCell(float x, float y, float z, int cellI, int cellJ, int cellK) {
        i = cellI;
        j = cellJ;
        k = cellK;
        s = (i + j + k) * onesixth;
        u = x - i + s;
        v = y - j + s;
        w = z - k + s;
        // kay advances A as it goes, so each evaluation has to start again from the first corner.
        A[0] = A[1] = A[2] = 0;
        // The axes with the largest and smallest offset; the order fixes the path through the
        // cell. For u = 0.2, v = 0.5, w = 0.1, hi is 1 and lo is 2, so the corners are (0,0,0),
        // (0,1,0), (1,1,0) and (1,1,1).
        int hi = u >= w ? u >= v ? 0 : 1 : v >= w ? 1 : 2;
        int lo = u < w ? u < v ? 0 : 1 : v < w ? 1 : 2;
        // C++ leaves the order of + operands open; the formula adds left to right.
        float sum = kay(hi);
        // The three axis numbers add up to 3, so this is the one in the middle.
        sum = sum + kay(3 - hi - lo);
        sum = sum + kay(lo);
        sum = sum + kay(0);
        return sum;
    }

    float CoherentNoise(float x, float y, float z, int octaves, int multiplier, float amplitude,
                        float lacunarity, float persistence) {
        float vx = x / multiplier;
        float vy = y / multiplier;
        float vz = z / multiplier;
        float total = 0.0f;
        for (int n = 0; n < octaves; n++) {
            total += amplitude * Noise(vx, vy, vz);
            vx *= lacunarity;
            vy *= lacunarity;
            vz *= lacunarity;
            amplitude *= persistence;
        }
        return total;
    }

    int GetDensity(int x, int y, int z) {
        float n = CoherentNoise(x, y, z, 2, 25, 0.5f, 2.0f, 0.9f);
        float t = std::clamp(n, 0.0f, 1.0f);
        // The cast cuts off the fraction, so noise below about 1/255, negative noise included,
        // gives density 0.
        return static_cast<int>(0.0f + (255.0f - 0.0f) * t);
    }

    float Height(float x, float z) { return CoherentNoise(x, 0, z, 1, 50, 0.5f, 2.0f, 0.9f); }

    // Differs from a true floor for 0 and negative whole numbers: 0 gives -1 and -1 gives -2.
    static int fastfloor(float n) { return n > 0 ? static_cast<int>(n) : static_cast<int>(n) - 1; }

    int shuffle(int i, int j, int k) {
        return b(i, j, k, 0) + b(j, k, i, 1) + b(k, i, j, 2) + b(i, j, k, 3) + b(j, k, i, 4) +
               b(k, i, j, 5) + b(i, j, k, 6) + b(j, k, i, 7);
    }

private:
    float kay(int a) {
        s = (A[0] + A[1] + A[2]) * onesixth;
        float x = u - A[0] + s;
        float y = v - A[1] + s;
        float z = w - A[2] + s;
        float t = 0.6f - x * x - y * y - z * z;
        int h = shuffle(i + A[0], j + A[1], k + A[2]);
        // Has to come after the offsets and the hash, which belong to the current corner, and
        // before the early return, or the next corner would be wrong.
        A[a]++;
        if (t < 0) {
            return 0;
        }
        int b5 = h >> 5 & 1, b4 = h >> 4 & 1, b3 = h >> 3 & 1, b2 = h >> 2 & 1, b = h & 3;
        float p = b == 1 ? x : b == 2 ? y : z;
        float q = b == 1 ? y : b == 2 ? z : x;
        float r = b == 1 ? z : b == 2 ? x : y;
        p = (b5 == b3 ? -p : p);
        q = (b5 == b4 ? -q : q);
        r = (b5 != (b4 ^ b3) ? -r : r);
        t *= t;
        return 8 * t * t * (p + (b == 0 ? q + r : b2 == 0 ? q : r));
    }

    // Builds a table index from bit B of the three coordinates: with bits 1, 0, 1 it is 4 + 0 + 1
    // = 5.
    int b(int i, int j, int k, int B) { return T[b(i, B) << 2 | b(j, B) << 1 | b(k, B)]; }
    static int b(int N, int B) { return N >> B & 1; }

    int A[3] = {0, 0, 0};
    float s = 0, u = 0, v = 0, w = 0;
    int i = 0, j = 0, k = 0;
    const float onethird = 0.333333333f;
    const float onesixth = 0.166666667f;
    std::array<int, 8> T;
};

}  // namespace VoxelEngine::Testing

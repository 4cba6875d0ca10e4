#include "terrain/SimplexNoise3D.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "terrain/Utf16.h"

namespace VoxelEngine {

namespace {

using Floats = SimplexNoise3D::Floats;
using Ints = SimplexNoise3D::Ints;

constexpr float OneThird = 0.333333333f;
constexpr float OneSixth = 0.166666667f;
constexpr float KernelRadius = 0.6f;
constexpr float KernelScale = 8.0f;
constexpr std::int32_t SignBit = static_cast<std::int32_t>(0x80000000u);

constexpr int Bit(int value, int n) {
    return (value >> n) & 1;
}

// One term of Perlin's shuffle: T indexed by bit n of the three coordinates.
int ShuffleTerm(const std::array<int, 8>& t, int i, int j, int k, int n) {
    return t[4 * Bit(i, n) + 2 * Bit(j, n) + Bit(k, n)];
}

// Bits first..last of shuffle(i, j, k); the coordinates take turns in the roles with bit n % 3.
int ShuffleTerms(const std::array<int, 8>& t, int i, int j, int k, int first, int last) {
    int sum = 0;
    for (int n = first; n <= last; ++n) {
        switch (n % 3) {
            case 0:
                sum += ShuffleTerm(t, i, j, k, n);
                break;
            case 1:
                sum += ShuffleTerm(t, j, k, i, n);
                break;
            default:
                sum += ShuffleTerm(t, k, i, j, n);
                break;
        }
    }
    return sum;
}

int NibbleIndex(int i, int j, int k) {
    return ((i & 15) << 8) | ((j & 15) << 4) | (k & 15);
}

// What the kernel does with the corner offset (x, y, z) for a hash h, as one word per lane:
// bits 31, 30, 29 flip the sign of x, y, z; bits 28, 27, 26 keep x, y, z in the sum.
// Perlin's form picks (p, q, r) from (x, y, z) by h & 3, flips p when b5 = b3, q when b5 = b4,
// r when b5 != b4 ^ b3, and adds p + (q + r), p + q or p + r. Adding the offsets as
// (x' + y') + z' with the dropped ones as +0 gives the same sums, except possibly the sign of
// an exact zero, which no corner sum of Noise can show.
constexpr std::uint32_t Descriptor(int h) {
    const int b5 = Bit(h, 5);
    const int b4 = Bit(h, 4);
    const int b3 = Bit(h, 3);
    const int b2 = Bit(h, 2);
    const int b = h & 3;
    const int flipP = b5 == b3;
    const int flipQ = b5 == b4;
    const int flipR = b5 != (b4 ^ b3);
    // The roles of x, y, z: b = 1 gives (p, q, r), b = 2 gives (r, p, q), else (q, r, p).
    const int signX = b == 1 ? flipP : (b == 2 ? flipR : flipQ);
    const int signY = b == 1 ? flipQ : (b == 2 ? flipP : flipR);
    const int signZ = b == 1 ? flipR : (b == 2 ? flipQ : flipP);
    // p always counts; q and r both when b = 0, else q when b2 = 0, r when b2 = 1.
    const int keepX = b == 1 || b == 0 || (b == 2 ? b2 : !b2);
    const int keepY = b == 2 || b == 0 || (b == 1 ? !b2 : b2);
    const int keepZ = b == 0 || b == 3 || (b == 1 ? b2 : !b2);
    return static_cast<std::uint32_t>(signX) << 31 | static_cast<std::uint32_t>(signY) << 30 |
           static_cast<std::uint32_t>(signZ) << 29 | static_cast<std::uint32_t>(keepX) << 28 |
           static_cast<std::uint32_t>(keepY) << 27 | static_cast<std::uint32_t>(keepZ) << 26;
}

// Indexed by the two doubled nibble sums added, each below 128.
constexpr std::array<std::int32_t, 256> Descriptors = [] {
    std::array<std::int32_t, 256> descriptors{};
    for (int n = 0; n < 256; ++n) {
        descriptors[n] = static_cast<std::int32_t>(Descriptor((n >> 1) & 63));
    }
    return descriptors;
}();

// The lane templates are always inlined into their callers, the AVX2 ones included: no vector
// crosses a call (the build turns off the warning about the vector ABI for this file).
// The kernels of one corner per lane with offsets (x, y, z) from the point and descriptors d.
template <class F, class I>
[[gnu::always_inline]] inline F Kernels(F x, F y, F z, I d) {
    const F t = KernelRadius - x * x - y * y - z * z;
    const F gx = (F)(((I)x & ((d << 3) >> 31)) ^ (d & SignBit));
    const F gy = (F)(((I)y & ((d << 4) >> 31)) ^ ((d << 1) & SignBit));
    const F gz = (F)(((I)z & ((d << 5) >> 31)) ^ ((d << 2) & SignBit));
    const F t2 = t * t;
    const F value = KernelScale * t2 * t2 * ((gx + gy) + gz);
    return (F)((I)value & ~(t < 0));
}

// n × 1/6 for the corners n = 0..3.
constexpr Floats CornerSkews = {0.0f * OneSixth, 1.0f * OneSixth, 2.0f * OneSixth, 3.0f * OneSixth};

// Bits 0..7 of k, j and i in 16-bit fields, i in the highest, so that a unit step carries into
// a spare bit.
constexpr std::uint64_t CellKey(int i, int j, int k) {
    return (static_cast<std::uint64_t>(i) & 255) << 32 |
           (static_cast<std::uint64_t>(j) & 255) << 16 | (static_cast<std::uint64_t>(k) & 255);
}

// For the order index (u >= w) | (u >= v) << 1 | (v >= w) << 2: the axis of the first step
// (hi) and the axis that never steps (lo), as the reference chooses them.
constexpr int FirstAxis(int order) {
    const bool uw = order & 1, uv = order & 2, vw = order & 4;
    return uw ? (uv ? 0 : 1) : (vw ? 1 : 2);
}
constexpr int LastAxis(int order) {
    const bool uw = order & 1, uv = order & 2, vw = order & 4;
    return !uw ? (!uv ? 0 : 1) : (!vw ? 1 : 2);
}

// The four corners of the simplex for one order of u, v, w, one per lane: the cell origin, a
// unit step along hi, then along the middle axis, then along lo. Padded to 128 bytes, so that
// the index scales by a shift.
struct SimplexCorners {
    Floats ax, ay, az;
    Ints dx, dy, dz;
    Ints padding[2];
};
static_assert(sizeof(SimplexCorners) == 128);

// Indexed by the order index.
constexpr std::array<SimplexCorners, 8> Simplices = [] {
    std::array<SimplexCorners, 8> simplices{};
    for (int n = 0; n < 8; ++n) {
        const int hi = FirstAxis(n);
        const int lo = LastAxis(n);
        int first[3] = {0, 0, 0};
        int second[3] = {1, 1, 1};
        first[hi] = 1;
        second[lo] = 0;
        auto steps = [&](int axis) { return Ints{0, first[axis], second[axis], 1}; };
        auto offsets = [&](int axis) {
            return Floats{0.0f, float(first[axis]), float(second[axis]), 1.0f};
        };
        simplices[n] = {offsets(0), offsets(1), offsets(2), steps(0), steps(1), steps(2), {}};
    }
    return simplices;
}();

// The nibble-sum tables of one seed.
struct HashTables {
    const std::uint8_t* lows;
    const std::uint8_t* highs;
};

// The descriptor for the nibble indices low | high << 16.
[[gnu::always_inline]] inline std::int32_t DescriptorAt(const HashTables& tables,
                                                        std::uint32_t indices) {
    return Descriptors[unsigned{tables.lows[indices & 0xFFFF]} + tables.highs[indices >> 16]];
}

// The descriptors for the nibble indices low and high of each lane, built as one vector: lanes
// stored one by one and reloaded as a vector would stall on the store buffer. Both indices of a
// lane leave the vector unit together.
template <class I, std::size_t... Lane>
[[gnu::always_inline]] inline I LookUpDescriptors(const HashTables& tables, I low, I high,
                                                  std::index_sequence<Lane...>) {
    const I indices = low | (high << 16);
    return I{DescriptorAt(tables, static_cast<std::uint32_t>(indices[Lane]))...};
}

// The kernel gradient descriptors of the cells (i, j, k), one per lane.
template <class I>
[[gnu::always_inline]] inline I Gradients(const HashTables& tables, I i, I j, I k) {
    const I low = ((i & 15) << 8) | ((j & 15) << 4) | (k & 15);
    const I high = ((i << 4) & 0xF00) | (j & 0xF0) | ((k >> 4) & 15);
    return LookUpDescriptors(tables, low, high,
                             std::make_index_sequence<sizeof(I) / sizeof(std::int32_t)>());
}

// Per lane: the point's offset in its cell and the cell.
template <class F, class I>
struct Cell {
    F u, v, w;
    I i, j, k;
};

// The kernels of one corner per lane: the cell origin stepped by one where ax, ay, az are set.
// No lambda here: it would be emitted out of line, without AVX2.
template <class F, class I>
[[gnu::always_inline]] inline F CornerKernels(const HashTables& tables, const Cell<F, I>& cell,
                                              I ax, I ay, I az, int corner) {
    const I one = (I)(F{} + 1.0f);
    const float skew = CornerSkews[corner];
    const F cx = (cell.u - (F)(one & ax)) + skew;
    const F cy = (cell.v - (F)(one & ay)) + skew;
    const F cz = (cell.w - (F)(one & az)) + skew;
    return Kernels(cx, cy, cz, Gradients(tables, cell.i - ax, cell.j - ay, cell.k - az));
}

// Noise at one point per lane.
template <class F, class I>
[[gnu::always_inline]] inline F NoiseLanes(const HashTables& tables, F x, F y, F z) {
    const F s = (x + y + z) * OneThird;
    const I i = __builtin_convertvector(x + s, I) + ~(x + s > 0);
    const I j = __builtin_convertvector(y + s, I) + ~(y + s > 0);
    const I k = __builtin_convertvector(z + s, I) + ~(z + s > 0);
    const F cellSkew = __builtin_convertvector(i + j + k, F) * OneSixth;
    const F u = (x - __builtin_convertvector(i, F)) + cellSkew;
    const F v = (y - __builtin_convertvector(j, F)) + cellSkew;
    const F w = (z - __builtin_convertvector(k, F)) + cellSkew;
    const I uw = u >= w, uv = u >= v, vw = v >= w;
    // Unit steps of the second and third corner per axis (-1 for a step), as in Simplices.
    const I firstX = uw & uv, firstY = (uw & ~uv) | (~uw & vw), firstZ = ~uw & ~vw;
    const I secondX = uw | uv, secondY = ~((~uw & uv) | (uw & ~vw)), secondZ = ~(uw & vw);
    const I none = {};
    const I all = ~none;
    const Cell<F, I> cell = {u, v, w, i, j, k};
    F sum = CornerKernels(tables, cell, none, none, none, 0);
    sum += CornerKernels(tables, cell, firstX, firstY, firstZ, 1);
    sum += CornerKernels(tables, cell, secondX, secondY, secondZ, 2);
    sum += CornerKernels(tables, cell, all, all, all, 3);
    return sum;
}

template <class F, class I>
[[gnu::always_inline]] inline F CoherentNoiseLanes(const HashTables& tables, const F& x, const F& y,
                                                   const F& z, int octaves, int multiplier,
                                                   float amplitude, float lacunarity,
                                                   float persistence) {
    const float divisor = static_cast<float>(multiplier);
    F px = x / divisor;
    F py = y / divisor;
    F pz = z / divisor;
    F total = {};
    for (int octave = 0; octave < octaves; ++octave) {
        total += amplitude * NoiseLanes<F, I>(tables, px, py, pz);
        px *= lacunarity;
        py *= lacunarity;
        pz *= lacunarity;
        amplitude *= persistence;
    }
    return total;
}

}  // namespace

SimplexNoise3D::SimplexNoise3D(std::string_view seed) {
    const std::u16string units = Utf8ToUtf16(seed);
    std::copy_n(units.begin(), std::min(units.size(), _t.size()), _t.begin());
    BuildHashTables();
}

void SimplexNoise3D::BuildHashTables() {
    for (int i = 0; i < 16; ++i) {
        for (int j = 0; j < 16; ++j) {
            for (int k = 0; k < 16; ++k) {
                const int index = NibbleIndex(i, j, k);
                _lowNibbleSums[index] = 2 * (ShuffleTerms(_t, i, j, k, 0, 3) & 63);
                _highNibbleSums[index] = 2 * (ShuffleTerms(_t, i << 4, j << 4, k << 4, 4, 7) & 63);
            }
        }
    }
}

namespace {

using UInts = std::uint32_t __attribute__((vector_size(16)));

// Per hash: the factors -1, 0 or 1 of the corner offset's x, y, z in the kernel sum, as the
// descriptor's signs and keeps give them. A 0 factor adds a zero where the descriptor adds
// a signed zero: again only the sign of an exact zero can differ.
constexpr std::array<Floats, 128> GradientFactors = [] {
    std::array<Floats, 128> factors{};
    for (int h = 0; h < 128; ++h) {
        const std::uint32_t d = Descriptor(h & 63);
        auto factor = [&](int axis) {
            const bool keep = (d >> (28 - axis)) & 1;
            const bool flip = (d >> (31 - axis)) & 1;
            return keep ? (flip ? -1.0f : 1.0f) : 0.0f;
        };
        factors[h] = Floats{factor(0), factor(1), factor(2), 0.0f};
    }
    return factors;
}();

// The row of the two doubled nibble sums: its byte offset is their sum times 8, one address.
[[gnu::always_inline]] inline Floats FactorRowAt(std::uint64_t doubledSum) {
    Floats row;
    std::memcpy(&row, reinterpret_cast<const char*>(GradientFactors.data()) + 8 * doubledSum,
                sizeof(row));
    return row;
}

// The gradient factors of four corners, one corner per lane.
struct CornerFactors {
    Floats x, y, z;
};

// Four rows of the table, one per corner, transposed to one lane per corner.
[[gnu::always_inline]] inline CornerFactors Transpose(Floats f0, Floats f1, Floats f2, Floats f3) {
    const Floats xy01 = __builtin_shufflevector(f0, f1, 0, 4, 1, 5);
    const Floats xy23 = __builtin_shufflevector(f2, f3, 0, 4, 1, 5);
    const Floats z01 = __builtin_shufflevector(f0, f1, 2, 6, 3, 7);
    const Floats z23 = __builtin_shufflevector(f2, f3, 2, 6, 3, 7);
    return {__builtin_shufflevector(xy01, xy23, 0, 1, 4, 5),
            __builtin_shufflevector(xy01, xy23, 2, 3, 6, 7),
            __builtin_shufflevector(z01, z23, 0, 1, 4, 5)};
}

// The factors of the cells (i, j, k), one per lane, with the nibble indices built in vectors.
[[gnu::always_inline]] inline CornerFactors LookUpFactors(const HashTables& tables, UInts i,
                                                          UInts j, UInts k) {
    const UInts low = ((i & 15) << 8) | ((j & 15) << 4) | (k & 15);
    const UInts high = ((i << 4) & 0xF00) | (j & 0xF0) | ((k >> 4) & 15);
    auto row = [&](int lane) {
        return FactorRowAt(std::uint64_t{tables.lows[low[lane]]} + tables.highs[high[lane]]);
    };
    return Transpose(row(0), row(1), row(2), row(3));
}

// The factors of the cell with the CellKey key, its nibble indices gathered by BMI2.
[[gnu::target("avx2,bmi2"), gnu::always_inline]] inline Floats FactorRow(const HashTables& tables,
                                                                         std::uint64_t key) {
    const std::uint64_t lowBits = CellKey(15, 15, 15);
    const std::uint64_t highBits = CellKey(0xF0, 0xF0, 0xF0);
    return FactorRowAt(std::uint64_t{tables.lows[_pext_u64(key, lowBits)]} +
                       tables.highs[_pext_u64(key, highBits)]);
}

// The CellKey of the cell (i, j, k, any): the low bytes of the lanes moved into place.
[[gnu::target("avx2,bmi2"), gnu::always_inline]] inline std::uint64_t CellKeyOf(Ints cell) {
    const __m128i bytes = _mm_shuffle_epi8(
        (__m128i)cell, _mm_setr_epi8(8, -1, 4, -1, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(bytes));
}

// A point in its simplex: the corners' offsets from it, one corner per lane, and the cell.
struct SimplexPoint {
    Floats cx, cy, cz;
    Ints cell;  // (i, j, k, k)
    const SimplexCorners* corners;
    int order;  // the order index
};

// The point's cell (i, j, k, any) and its offset (u, v, w, any) in it.
struct PointInCell {
    Ints cell;
    Floats uvw;
};

// x, y, z and the cell share one vector; lane 3 of the point is 0 (any finite value serves).
[[gnu::always_inline]] inline PointInCell FindCell(float x, float y, float z) {
    const Floats point = {x, y, z, 0.0f};
    const Floats skewed = point + (x + y + z) * OneThird;
    const Ints cell = __builtin_convertvector(skewed, Ints) + (skewed <= 0);
    const Ints cellSum = cell + __builtin_shufflevector(cell, cell, 1, 2, 0, 3) +
                         __builtin_shufflevector(cell, cell, 2, 0, 1, 3);
    // A full-width constant folds into the multiply where a broadcast would take a shuffle.
    const Floats cellSkew =
        __builtin_convertvector(cellSum, Floats) * Floats{OneSixth, OneSixth, OneSixth, 0.0f};
    return {cell, (point - __builtin_convertvector(cell, Floats)) + cellSkew};
}

[[gnu::always_inline]] inline SimplexPoint Locate(float x, float y, float z) {
    const auto [cell, uvw] = FindCell(x, y, z);
    // (u >= w, u >= v, v >= w) in the low three lanes.
    const Ints order = __builtin_shufflevector(uvw, uvw, 0, 0, 1, 3) >=
                       __builtin_shufflevector(uvw, uvw, 2, 1, 2, 3);
    const int orderIndex = _mm_movemask_ps((__m128)order) & 7;
    const SimplexCorners& corners = Simplices[orderIndex];
    return {(__builtin_shufflevector(uvw, uvw, 0, 0, 0, 0) - corners.ax) + CornerSkews,
            (__builtin_shufflevector(uvw, uvw, 1, 1, 1, 1) - corners.ay) + CornerSkews,
            (__builtin_shufflevector(uvw, uvw, 2, 2, 2, 2) - corners.az) + CornerSkews,
            cell,
            &corners,
            orderIndex};
}

// The kernels of the corners added in corner order.
[[gnu::always_inline]] inline float SumKernels(const SimplexPoint& p, const CornerFactors& f) {
    const Floats t = KernelRadius - p.cx * p.cx - p.cy * p.cy - p.cz * p.cz;
    const Floats t2 = t * t;
    const Floats value = KernelScale * t2 * t2 * ((p.cx * f.x + p.cy * f.y) + p.cz * f.z);
    const Floats kernels = (Floats)((Ints)value & ~(t < 0));
    float sum = kernels[0];
    sum += kernels[1];
    sum += kernels[2];
    sum += kernels[3];
    return sum;
}

// Without BMI2: the corners' cells and nibble indices in vectors, the indices then read out.
float NoiseWithVectorHash(HashTables tables, float x, float y, float z) {
    const SimplexPoint p = Locate(x, y, z);
    const auto cell = [&](int axis, Ints steps) {
        return (UInts)(__builtin_shuffle(p.cell, Ints{} + axis) + steps);
    };
    return SumKernels(p, LookUpFactors(tables, cell(0, p.corners->dx), cell(1, p.corners->dy),
                                       cell(2, p.corners->dz)));
}

// Eight lanes, with AVX: the four corners' x and y offsets (or factors) in one vector, their z
// in another. Lanes 0, 1 hold corners 0, 1 and lanes 4, 5 corners 2, 3; y sits two lanes above
// x, and the z vector repeats its lanes there.
using Floats8 = float __attribute__((vector_size(32)));
using Ints8 = std::int32_t __attribute__((vector_size(32)));

constexpr int WideCorner(int lane) {
    return (lane & 1) + 2 * (lane / 4);
}

// A wide vector with value(corner, lane) in each lane.
template <class Value, std::size_t... Lane>
constexpr Floats8 WideLanes(Value value, std::index_sequence<Lane...>) {
    return Floats8{value(WideCorner(Lane), Lane)...};
}
template <class Value>
constexpr Floats8 WideLanes(Value value) {
    return WideLanes(value, std::make_index_sequence<8>());
}

// The CellKey step along an axis.
constexpr std::uint64_t KeyStep(int axis) {
    return std::uint64_t{1} << (32 - 16 * axis);
}

// The corners' unit steps for one order of u, v, w, as offsets and as CellKey steps from the
// cell origin for corners 1 and 2. Padded to 128 bytes, so that the index scales by a shift.
struct WideSteps {
    Floats8 xy, z;
    std::uint64_t second, third;
    std::uint64_t padding[6];
};
static_assert(sizeof(WideSteps) == 128);

// Indexed by the movemask of (u >= w, u >= v, v >= w, v >= w): the order index plus a bit 3
// that repeats bit 2, so that the index needs no mask.
constexpr std::array<WideSteps, 16> WideSimplices = [] {
    std::array<WideSteps, 16> simplices{};
    for (int n = 0; n < 16; ++n) {
        const SimplexCorners& corners = Simplices[n & 7];
        simplices[n] = {WideLanes([&](int corner, int lane) {
                            return (lane & 2) ? corners.ay[corner] : corners.ax[corner];
                        }),
                        WideLanes([&](int corner, int) { return corners.az[corner]; }),
                        KeyStep(FirstAxis(n & 7)),
                        CellKey(1, 1, 1) - KeyStep(LastAxis(n & 7)),
                        {}};
    }
    return simplices;
}();

constexpr Floats8 WideSkews = WideLanes([](int corner, int) { return CornerSkews[corner]; });

// Kernel constants in the x lanes, 0 in the others: full-width constants fold into the
// instructions where a broadcast would take a shuffle.
constexpr Floats8 WideConstant(float value) {
    return WideLanes([=](int, int lane) { return (lane & 2) ? 0.0f : value; });
}

// The factor rows of the cells with the CellKey keys a and b in the low and high half.
[[gnu::target("avx2,bmi2"), gnu::always_inline]] inline Floats8 FactorRows(const HashTables& tables,
                                                                           std::uint64_t a,
                                                                           std::uint64_t b) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(FactorRow(tables, a)), FactorRow(tables, b),
                                1);
}

// The lanes 2, 3 of each half moved down to 0, 1.
[[gnu::target("avx2"), gnu::always_inline]] inline Floats8 HighPairs(Floats8 v) {
    return __builtin_shufflevector(v, v, 2, 3, 2, 3, 6, 7, 6, 7);
}

// The kernels of the corners added in corner order. The kernel's t = 0.6 - x² - y² - z² is taken
// as n = x² - 0.6 + y² + z², term by term: rounding to nearest is symmetric, so n is -t to the
// bit (or both are +0), t² = n² and t < 0 where n > 0.
[[gnu::target("avx2"), gnu::always_inline]] inline float SumWideKernels(Floats8 oxy, Floats8 oz,
                                                                        Floats8 fxy, Floats8 fz) {
    const Floats8 squares = oxy * oxy;
    const Floats8 n = ((squares - WideConstant(KernelRadius)) + HighPairs(squares)) + oz * oz;
    const Floats8 terms = oxy * fxy;
    const Floats8 dot = (terms + HighPairs(terms)) + oz * fz;
    const Floats8 n2 = n * n;
    const Floats8 value = WideConstant(KernelScale) * n2 * n2 * dot;
    const Floats8 kernels = (Floats8)((Ints8)value & ~(n > 0));
    float sum = kernels[0];
    sum += kernels[1];
    sum += kernels[4];
    sum += kernels[5];
    return sum;
}

// The corners' nibble indices in general registers, which the vector units have no time for.
// Corner 1 steps along hi, corner 2 along every axis but lo.
[[gnu::target("avx2,bmi2")]] float NoiseWithBmi2Hash(HashTables tables, float x, float y, float z) {
    const auto [cell, uvw] = FindCell(x, y, z);
    const Floats uuvv = __builtin_shufflevector(uvw, uvw, 0, 0, 1, 1);
    const Floats wvww = __builtin_shufflevector(uvw, uvw, 2, 1, 2, 2);
    const int order = _mm_movemask_ps((__m128)(Floats)(uuvv >= wvww));
    const WideSteps& steps = WideSimplices[order];
    const Floats8 oxy =
        (_mm256_insertf128_ps(_mm256_castps128_ps256(uuvv), uuvv, 1) - steps.xy) + WideSkews;
    const Floats8 oz = (_mm256_broadcastss_ps(wvww) - steps.z) + WideSkews;
    const std::uint64_t key = CellKeyOf(cell);
    const Floats8 low = FactorRows(tables, key, key + steps.third);
    const Floats8 high = FactorRows(tables, key + steps.second, key + CellKey(1, 1, 1));
    return SumWideKernels(oxy, oz, __builtin_shufflevector(low, high, 0, 8, 1, 9, 4, 12, 5, 13),
                          __builtin_shufflevector(low, high, 2, 10, 3, 11, 6, 14, 7, 15));
}

// Checked once, at start-up.
const bool HasAvx2AndBmi2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
}();

}  // namespace

float SimplexNoise3D::Noise(float x, float y, float z) const {
    const HashTables tables = {_lowNibbleSums.data(), _highNibbleSums.data()};
    return HasAvx2AndBmi2 ? NoiseWithBmi2Hash(tables, x, y, z)
                          : NoiseWithVectorHash(tables, x, y, z);
}

float SimplexNoise3D::CoherentNoise(float x, float y, float z, int octaves, int multiplier,
                                    float amplitude, float lacunarity, float persistence) const {
    const float divisor = static_cast<float>(multiplier);
    float px = x / divisor;
    float py = y / divisor;
    float pz = z / divisor;
    float total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        total += amplitude * Noise(px, py, pz);
        px *= lacunarity;
        py *= lacunarity;
        pz *= lacunarity;
        amplitude *= persistence;
    }
    return total;
}

namespace {

constexpr int DensityOctaves = 2;
constexpr int DensityMultiplier = 25;
constexpr float DensityAmplitude = 0.5f;
constexpr int HeightOctaves = 1;
constexpr int HeightMultiplier = 50;
constexpr float HeightAmplitude = 0.5f;
constexpr float Lacunarity = 2.0f;
constexpr float Persistence = 0.9f;

int DensityOf(float noise) {
    return static_cast<int>(0.0f + 255.0f * std::clamp(noise, 0.0f, 1.0f));
}

// DensityOf in every lane.
template <class F, class I>
[[gnu::always_inline]] inline I DensitiesOf(F noise) {
    const F clamped = noise < 0.0f ? F{} : (noise > 1.0f ? F{} + 1.0f : noise);
    return __builtin_convertvector(0.0f + 255.0f * clamped, I);
}

template <class F, class I>
[[gnu::always_inline]] inline void DensityBatch(const HashTables& tables, int x, int yBegin, int z,
                                                std::span<int> densities) {
    constexpr int Width = sizeof(I) / sizeof(std::int32_t);
    I offsets;
    for (int lane = 0; lane < Width; ++lane) {
        offsets[lane] = lane;
    }
    const F px = F{} + static_cast<float>(x);
    const F pz = F{} + static_cast<float>(z);
    for (std::size_t n = 0; n < densities.size(); n += Width) {
        const F y = __builtin_convertvector(yBegin + static_cast<int>(n) + offsets, F);
        const I values = DensitiesOf<F, I>(
            CoherentNoiseLanes<F, I>(tables, px, y, pz, DensityOctaves, DensityMultiplier,
                                     DensityAmplitude, Lacunarity, Persistence));
        for (std::size_t lane = 0; lane < Width && n + lane < densities.size(); ++lane) {
            densities[n + lane] = values[lane];
        }
    }
}

template <class F, class I>
[[gnu::always_inline]] inline void HeightBatch(const HashTables& tables, int x, int zBegin,
                                               std::span<float> heights) {
    constexpr int Width = sizeof(I) / sizeof(std::int32_t);
    I offsets;
    for (int lane = 0; lane < Width; ++lane) {
        offsets[lane] = lane;
    }
    const F px = F{} + static_cast<float>(x);
    for (std::size_t n = 0; n < heights.size(); n += Width) {
        const F z = __builtin_convertvector(zBegin + static_cast<int>(n) + offsets, F);
        const F noise =
            CoherentNoiseLanes<F, I>(tables, px, F{}, z, HeightOctaves, HeightMultiplier,
                                     HeightAmplitude, Lacunarity, Persistence);
        for (std::size_t lane = 0; lane < Width && n + lane < heights.size(); ++lane) {
            heights[n + lane] = noise[lane];
        }
    }
}

// The batches run eight lanes where the processor has AVX2; same operations per lane, so the
// same bits.
bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

[[gnu::target("avx2")]] void DensityBatchAvx2(const HashTables& tables, int x, int yBegin, int z,
                                              std::span<int> densities) {
    DensityBatch<Floats8, Ints8>(tables, x, yBegin, z, densities);
}

// Eight points, one per lane.
struct Points8 {
    Floats8 x, y, z;
};

// Loaded as three vectors, each coordinate blended from the lanes it fills and permuted into
// point order.
[[gnu::target("avx2"), gnu::always_inline]] inline Points8 LoadPoints(const glm::vec3* points) {
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
    const float* floats = &points->x;
    const __m256 a = _mm256_loadu_ps(floats);
    const __m256 b = _mm256_loadu_ps(floats + 8);
    const __m256 c = _mm256_loadu_ps(floats + 16);
    const __m256 x = _mm256_blend_ps(_mm256_blend_ps(a, b, 0b10010010), c, 0b00100100);
    const __m256 y = _mm256_blend_ps(_mm256_blend_ps(a, b, 0b00100100), c, 0b01001001);
    const __m256 z = _mm256_blend_ps(_mm256_blend_ps(a, b, 0b01001001), c, 0b10010010);
    return {_mm256_permutevar8x32_ps(x, _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5)),
            _mm256_permutevar8x32_ps(y, _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6)),
            _mm256_permutevar8x32_ps(z, _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7))};
}

// Noise at the first points.size() / 8 * 8 points.
[[gnu::target("avx2")]] void NoiseBatchAvx2(const HashTables& tables,
                                            std::span<const glm::vec3> points,
                                            std::span<float> out) {
    for (std::size_t n = 0; n + 8 <= points.size(); n += 8) {
        const Points8 batch = LoadPoints(points.data() + n);
        const Floats8 noise = NoiseLanes<Floats8, Ints8>(tables, batch.x, batch.y, batch.z);
        std::memcpy(out.data() + n, &noise, sizeof(noise));
    }
}

[[gnu::target("avx2")]] void HeightBatchAvx2(const HashTables& tables, int x, int zBegin,
                                             std::span<float> heights) {
    HeightBatch<Floats8, Ints8>(tables, x, zBegin, heights);
}

}  // namespace

int SimplexNoise3D::GetDensity(const Vector3i& loc) const {
    return DensityOf(CoherentNoise(static_cast<float>(loc.x), static_cast<float>(loc.y),
                                   static_cast<float>(loc.z), DensityOctaves, DensityMultiplier,
                                   DensityAmplitude, Lacunarity, Persistence));
}

float SimplexNoise3D::Height(float x, float z) const {
    return CoherentNoise(x, 0.0f, z, HeightOctaves, HeightMultiplier, HeightAmplitude, Lacunarity,
                         Persistence);
}

void SimplexNoise3D::Noise(std::span<const glm::vec3> points, std::span<float> out) const {
    std::size_t done = 0;
    if (HasAvx2()) {
        const HashTables tables = {_lowNibbleSums.data(), _highNibbleSums.data()};
        NoiseBatchAvx2(tables, points, out);
        done = points.size() / 8 * 8;
    }
    for (std::size_t n = done; n < points.size(); ++n) {
        out[n] = Noise(points[n].x, points[n].y, points[n].z);
    }
}

void SimplexNoise3D::GetDensities(int x, int yBegin, int z, std::span<int> densities) const {
    const HashTables tables = {_lowNibbleSums.data(), _highNibbleSums.data()};
    if (HasAvx2()) {
        DensityBatchAvx2(tables, x, yBegin, z, densities);
    } else {
        DensityBatch<Floats, Ints>(tables, x, yBegin, z, densities);
    }
}

void SimplexNoise3D::Heights(int x, int zBegin, std::span<float> heights) const {
    const HashTables tables = {_lowNibbleSums.data(), _highNibbleSums.data()};
    if (HasAvx2()) {
        HeightBatchAvx2(tables, x, zBegin, heights);
    } else {
        HeightBatch<Floats, Ints>(tables, x, zBegin, heights);
    }
}

}  // namespace VoxelEngine

#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "render/ChunkBlockCopy.h"
#include "render/CubeFaceSteps.h"
#include "voxel/Block.h"

namespace VoxelEngine {

// The smoothed lights of a cube face's corners v1..v4 from the block copy's light bytes: each
// corner sums the four blocks of the neighbour layer that touch it (the face neighbour, the
// blocks beside it toward the corner along u and along v, and the one diagonal to it) and
// divides by the face's divisor, rounding down. The four bytes come in the low lanes of a
// vector, v1 lowest.
class SmoothCorners {
public:
    using FaceDirection = ChunkRenderer::FaceDirection;

    template <FaceDirection Direction>
    static __m128i Of(const std::uint8_t* neighbour) {
        if constexpr (RowsAlongX(Direction)) {
            return FromRows<Direction>(neighbour);
        } else {
            return _mm_cvtsi32_si128(static_cast<int>(FromCells<Direction>(neighbour)));
        }
    }

private:
    static constexpr bool RowsAlongX(FaceDirection direction) {
        const CubeFaceSteps& steps = CubeFaceSteps::Of(direction);
        return steps.smoothMultiplier == CubeFaceSteps::SmoothMultiplier(4) &&
               (Along(steps.u) || Along(steps.v));
    }
    static constexpr bool Along(int step) { return step == 1 || step == -1; }

    // The multiplication and shift give sum / divisor for every sum of four light bytes.
    static constexpr bool DividesExactly(int divisor) {
        const auto multiplier = CubeFaceSteps::SmoothMultiplier(divisor);
        for (int sum = 0; sum <= 4 * Block::MaxLight; ++sum) {
            if (((sum * multiplier) >> CubeFaceSteps::SmoothShift) != sum / divisor) {
                return false;
            }
        }
        return true;
    }

    // Where corner (su, sv) (-1 or 1 each) lies among the lanes of Sums.
    static constexpr int LaneOf(const CubeFaceSteps& steps, int su, int sv) {
        const bool alongU = Along(steps.u);
        const int sx = alongU ? su * steps.u : sv * steps.v;
        const int sa = alongU ? sv : su;
        return (sx > 0 ? 2 : 0) + (sa > 0 ? 1 : 0);
    }
    // The shuffle that puts v1..v4, at (u, v) = (0, 0), (0, 1), (1, 1), (1, 0), in order.
    static constexpr int Order(FaceDirection direction) {
        const CubeFaceSteps& steps = CubeFaceSteps::Of(direction);
        return LaneOf(steps, -1, -1) | LaneOf(steps, -1, 1) << 2 | LaneOf(steps, 1, 1) << 4 |
               LaneOf(steps, 1, -1) << 6;
    }

    // Three rows of the layer along x, through the neighbour and one step `across` either way:
    // the sums of the 2 x 2 blocks at (-x, -across), (-x, +across), (+x, -across),
    // (+x, +across) in 16-bit lanes 0..3.
    static __m128i Sums(const std::uint8_t* neighbour, int across) {
        const auto row = [neighbour](int step) {
            std::uint32_t bytes;
            // x - 1 .. x + 2; the copy is padded beyond its last cell.
            std::memcpy(&bytes, neighbour + step - ChunkBlockCopy::StepX, sizeof bytes);
            return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)),
                                     _mm_setzero_si128());
        };
        const __m128i middle = row(0);
        const __m128i low = _mm_add_epi16(row(-across), middle);
        const __m128i high = _mm_add_epi16(middle, row(across));
        return _mm_unpacklo_epi16(_mm_add_epi16(low, _mm_srli_epi64(low, 16)),
                                  _mm_add_epi16(high, _mm_srli_epi64(high, 16)));
    }

    // Divides by 4 with a shift.
    template <FaceDirection Direction>
    static __m128i FromRows(const std::uint8_t* neighbour) {
        constexpr CubeFaceSteps steps = CubeFaceSteps::Of(Direction);
        constexpr int across = Along(steps.u) ? steps.v : steps.u;
        const __m128i corners = _mm_shufflelo_epi16(Sums(neighbour, across), Order(Direction));
        const __m128i divided = _mm_srli_epi16(corners, 2);
        return _mm_packus_epi16(divided, divided);
    }

    // Block by block, for the faces whose layer has no rows along x.
    template <FaceDirection Direction>
    static std::uint32_t FromCells(const std::uint8_t* neighbour) {
        constexpr int u = CubeFaceSteps::Of(Direction).u;
        constexpr int v = CubeFaceSteps::Of(Direction).v;
        constexpr auto multiplier =
            static_cast<std::uint32_t>(CubeFaceSteps::Of(Direction).smoothMultiplier);
        static_assert(DividesExactly(4) && DividesExactly(5));
        const auto light = [neighbour](int du, int dv) -> std::uint32_t {
            return neighbour[du * u + dv * v];
        };
        const std::uint32_t self = light(0, 0);
        const std::uint32_t lowU = self + light(-1, 0);
        const std::uint32_t highU = self + light(1, 0);
        const std::uint32_t lowV = light(0, -1);
        const std::uint32_t highV = light(0, 1);
        const auto divided = [](std::uint32_t sum) {
            return (sum * multiplier) >> CubeFaceSteps::SmoothShift;
        };
        return divided(lowU + lowV + light(-1, -1)) | divided(lowU + highV + light(-1, 1)) << 8 |
               divided(highU + highV + light(1, 1)) << 16 |
               divided(highU + lowV + light(1, -1)) << 24;
    }
};

}  // namespace VoxelEngine

#pragma once

#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <optional>

#include "render/ChunkRenderer.h"
#include "render/CubeFaceSteps.h"
#include "voxel/BlockType.h"
#include "voxel/BlockVolume.h"

namespace VoxelEngine {

class BlockTypes;

// The culling rules of cube faces and the edge rules of their edge coordinates, with the
// answers of one build remembered by type: the rules do not change while a chunk is meshed, and
// the catalogue (which knows the types with a model) neither.
class FaceCulling {
public:
    using FaceDirection = ChunkRenderer::FaceDirection;

    // What the rules ask of the block whose face it is: cutout, Glass, Water.
    static constexpr int Row(bool cutout, bool glass, bool water) {
        return (cutout ? 4 : 0) | (glass ? 2 : 0) | (water ? 1 : 0);
    }
    // The face that a half block draws whatever lies beyond it; none for a full block.
    static constexpr std::optional<FaceDirection> AlwaysDrawnFace(BlockVolume volume) {
        switch (volume) {
            case BlockVolume::HalfBottom:
                return FaceDirection::Top;
            case BlockVolume::HalfTop:
                return FaceDirection::Bottom;
            default:
                return std::nullopt;
        }
    }
    // The rules for a neighbour type, the catalogue asked now.
    static bool IsFaceRenderable(BlockVolume volume, int row, BlockType neighbour,
                                 FaceDirection direction, const BlockTypes* catalogue);
    // Block::Has3DModel of the type, the catalogue asked now.
    static bool HasModel(const BlockTypes* catalogue, BlockType type);

    // Forgets the answers; a build starts with it.
    void Reset(const BlockTypes* catalogue);

    // Bits of an answer byte (NeighbourAnswers): the face toward the neighbour is drawn (the
    // rules except the half block's own face); the neighbour opens the edges of that face
    // (Water, Air, Height, WorldBound); it marks the edge across it of a face of an ordinary
    // block, of Glass. Answered once per row and type.
    static constexpr int DrawnBit = 0;
    static constexpr int OpensEdgeBit = 1;
    static constexpr int MarksEdgeBit = 2;
    static constexpr int MarksEdgeOfGlassBit = 3;

    // The answers for the six neighbours of a block in a ChunkBlockCopy (the block's type byte
    // given), a byte each in FaceDirection order.
    std::uint64_t NeighbourAnswers(int row, const std::uint8_t* block) {
        const std::array<std::uint8_t, TypeCount>& answers = _answers[row];
        const auto byte = [&](FaceDirection direction) -> std::uint64_t {
            const int step = CubeFaceSteps::Of(direction).neighbour;
            return std::uint64_t{answers[block[step]]} << (8 * static_cast<int>(direction));
        };
        const std::uint64_t all = byte(FaceDirection::Top) | byte(FaceDirection::Bottom) |
                                  byte(FaceDirection::Front) | byte(FaceDirection::Back) |
                                  byte(FaceDirection::Left) | byte(FaceDirection::Right);
        // NotAsked is the only answer with its top bit set.
        if ((all & 0x808080808080ull) != 0) [[unlikely]] {
            return AskNeighbourAnswers(row, block);
        }
        return all;
    }
    // Bit `bit` (0..3) of each of the six answer bytes, a bit per face direction.
    static unsigned Gather(std::uint64_t answers, int bit) {
        // Each byte's bit moves to its top bit, which the byte mask collects; the bits that
        // cross into the next byte land below its top bit.
        const __m128i bytes = _mm_cvtsi64_si128(static_cast<long long>(answers));
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_sll_epi16(bytes, _mm_cvtsi32_si128(7 - bit))));
    }
    // Answered once per type.
    bool HasModel(BlockType type) {
        std::uint8_t& answer = _hasModel[static_cast<std::uint8_t>(type)];
        if (answer == NotAsked) [[unlikely]] {
            answer = HasModel(_catalogue, type) ? 1 : 0;
        }
        return answer != 0;
    }

private:
    static constexpr std::uint8_t NotAsked = 0xFF;
    static constexpr int RowCount = 8;
    static constexpr int TypeCount = 256;

    static constexpr std::array<std::array<std::uint8_t, TypeCount>, RowCount> AllNotAsked() {
        std::array<std::array<std::uint8_t, TypeCount>, RowCount> answers{};
        for (auto& row : answers) {
            row.fill(NotAsked);
        }
        return answers;
    }

    std::uint8_t Answer(int row, BlockType neighbour) {
        std::uint8_t& answer = _answers[row][static_cast<std::uint8_t>(neighbour)];
        if (answer == NotAsked) [[unlikely]] {
            answer = Ask(row, neighbour);
        }
        return answer;
    }
    std::uint8_t Ask(int row, BlockType neighbour);
    std::uint64_t AskNeighbourAnswers(int row, const std::uint8_t* block);

    const BlockTypes* _catalogue = nullptr;
    std::array<std::uint8_t, TypeCount> _hasModel{};
    // Every answer NotAsked at first.
    std::array<std::array<std::uint8_t, TypeCount>, RowCount> _answers = AllNotAsked();
    // A bit per row of _answers that holds answers.
    unsigned _rowsAsked = 0;
};

}  // namespace VoxelEngine

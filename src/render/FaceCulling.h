#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "render/ChunkRenderer.h"
#include "voxel/BlockType.h"
#include "voxel/BlockVolume.h"

namespace VoxelEngine {

class BlockTypes;

// The culling rules of cube faces, with the answers of one build remembered by type: the rules
// do not change while a chunk is meshed, and the catalogue (which knows the types with a model)
// neither.
class FaceCulling {
public:
    using FaceDirection = ChunkRenderer::FaceDirection;

    // What the rules ask of the block whose face it is: cutout, Glass, Water.
    static constexpr int Row(bool cutout, bool glass, bool water) {
        return (cutout ? 4 : 0) | (glass ? 2 : 0) | (water ? 1 : 0);
    }
    // The face that a half block draws whatever lies beyond it; none for a full block.
    static std::optional<FaceDirection> AlwaysDrawnFace(BlockVolume volume) {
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
    // The rules except the half block's own face, answered once per row and type.
    bool DrawnToward(int row, BlockType neighbour) {
        std::int8_t& answer = _drawnToward[row][static_cast<std::uint8_t>(neighbour)];
        if (answer == NotAsked) [[unlikely]] {
            answer = AskDrawnToward(row, neighbour);
        }
        return answer != 0;
    }
    // DrawnToward for six neighbours, a bit each in their order.
    unsigned DrawnFaces(int row, const std::array<BlockType, 6>& neighbours) {
        const std::array<std::int8_t, TypeCount>& answers = _drawnToward[row];
        unsigned asked = 0;
        unsigned drawn = 0;
        for (int i = 0; i < 6; ++i) {
            const std::int8_t answer = answers[static_cast<std::uint8_t>(neighbours[i])];
            asked |= static_cast<std::uint8_t>(answer);
            drawn |= static_cast<unsigned>(answer & 1) << i;
        }
        // NotAsked has every bit set.
        if ((asked & 0x80) != 0) [[unlikely]] {
            return AskDrawnFaces(row, neighbours);
        }
        return drawn;
    }
    // Answered once per type.
    bool HasModel(BlockType type) {
        std::int8_t& answer = _hasModel[static_cast<std::uint8_t>(type)];
        if (answer == NotAsked) [[unlikely]] {
            answer = HasModel(_catalogue, type) ? 1 : 0;
        }
        return answer != 0;
    }

private:
    static constexpr std::int8_t NotAsked = -1;
    static constexpr int RowCount = 8;
    static constexpr int TypeCount = 256;

    std::int8_t AskDrawnToward(int row, BlockType neighbour);
    unsigned AskDrawnFaces(int row, const std::array<BlockType, 6>& neighbours);

    const BlockTypes* _catalogue = nullptr;
    std::array<std::int8_t, TypeCount> _hasModel{};
    std::array<std::array<std::int8_t, TypeCount>, RowCount> _drawnToward{};
};

}  // namespace VoxelEngine

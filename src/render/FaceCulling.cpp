#include "render/FaceCulling.h"

#include "voxel/BlockBase.h"
#include "voxel/BlockRules.h"
#include "voxel/BlockTypes.h"

namespace VoxelEngine {

namespace {

constexpr int ToInt(BlockType type) {
    return static_cast<int>(type);
}

constexpr bool IsOpen(BlockType type) {
    return type == BlockType::Air || type == BlockType::Height || type == BlockType::WorldBound;
}

constexpr bool IsModelOrFill(BlockType type) {
    return ToInt(type) >= ToInt(BlockType::ModelFill) && ToInt(type) < ToInt(BlockType::Lamp);
}

constexpr bool IsFourHalves(BlockType type) {
    return ToInt(type) >= ToInt(BlockType::HalfTopBrick) &&
           ToInt(type) <= ToInt(BlockType::HalfBottomGrayBrick);
}

// Every rule that needs no catalogue, the half block's own face left out.
constexpr bool DrawnWithoutModels(int row, BlockType neighbour) {
    const bool cutout = (row & 4) != 0;
    const bool glass = (row & 2) != 0;
    const bool water = (row & 1) != 0;
    if (IsFourHalves(neighbour) || IsModelOrFill(neighbour) || IsOpen(neighbour)) {
        return true;
    }
    const bool foliage = BlockRules::IsAsteriskTranslucentBlock(neighbour);
    if (foliage || (!cutout && BlockRules::IsCutoutCollisionBlock(neighbour))) {
        return true;
    }
    if (cutout && !glass && neighbour == BlockType::Glass) {
        return true;
    }
    return neighbour == BlockType::Water && !water;
}

using Table = std::array<std::array<bool, 256>, 8>;

constexpr Table MakeTable() {
    Table table{};
    for (int row = 0; row < 8; ++row) {
        for (int value = 0; value < 256; ++value) {
            table[row][value] = DrawnWithoutModels(row, static_cast<BlockType>(value));
        }
    }
    return table;
}

constexpr Table DrawnWithoutModelsTable = MakeTable();

}  // namespace

// The rules in any order give the same answer: none has an effect.
bool FaceCulling::IsFaceRenderable(BlockVolume volume, int row, BlockType neighbour,
                                   FaceDirection direction, const BlockTypes* catalogue) {
    return direction == AlwaysDrawnFace(volume) ||
           DrawnWithoutModelsTable[row][static_cast<std::uint8_t>(neighbour)] ||
           HasModel(catalogue, neighbour);
}

bool FaceCulling::HasModel(const BlockTypes* catalogue, BlockType type) {
    const BlockBase* record = catalogue != nullptr ? catalogue->GetBlockType(type) : nullptr;
    return record != nullptr && record->Model() != nullptr;
}

void FaceCulling::Reset(const BlockTypes* catalogue) {
    _catalogue = catalogue;
    _hasModel.fill(NotAsked);
    for (auto& row : _drawnToward) {
        row.fill(NotAsked);
    }
}

unsigned FaceCulling::AskDrawnFaces(int row, const std::array<BlockType, 6>& neighbours) {
    unsigned drawn = 0;
    for (int i = 0; i < 6; ++i) {
        drawn |= static_cast<unsigned>(DrawnToward(row, neighbours[i])) << i;
    }
    return drawn;
}

std::int8_t FaceCulling::AskDrawnToward(int row, BlockType neighbour) {
    const bool drawn =
        DrawnWithoutModelsTable[row][static_cast<std::uint8_t>(neighbour)] || HasModel(neighbour);
    return drawn ? 1 : 0;
}

}  // namespace VoxelEngine

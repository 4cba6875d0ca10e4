/*
 * Decides which cube faces are drawn and which of their edges are marked, by the type of the
 * neighbouring block. The rules that need no catalogue are worked out at compile time into tables;
 * only whether a type has a model is asked at run time. Ask joins both into one answer byte, which
 * is remembered per row and type until Reset. Reset must come before each build, since it sets the
 * catalogue and drops the old answers.
 */
#include "render/FaceCulling.h"

#include <bit>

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
    // The range leaves Lamp itself out, whereas the half block range below includes both its ends.
    return ToInt(type) >= ToInt(BlockType::ModelFill) && ToInt(type) < ToInt(BlockType::Lamp);
}

constexpr bool IsFourHalves(BlockType type) {
    return ToInt(type) >= ToInt(BlockType::HalfTopBrick) &&
           ToInt(type) <= ToInt(BlockType::HalfBottomGrayBrick);
}

// Every rule that needs no catalogue, the half block's own face left out.
constexpr bool DrawnWithoutModels(int row, BlockType neighbour) {
    // Unpacks the bits that Row packs: 4 for cutout, 2 for glass, 1 for water.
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
    // Water hides its face toward water, so a body of it shows only its outside; other blocks draw
    // theirs toward it.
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

constexpr bool OpensEdge(BlockType type) {
    return type == BlockType::Water || IsOpen(type);
}

constexpr bool MarksEdge(bool glass, BlockType across) {
    if (OpensEdge(across) || IsModelOrFill(across)) {
        return true;
    }
    // Glass marks its edge toward everything but more glass, so joined panes have an outline only
    // around the whole.
    return glass && across != BlockType::Glass;
}

// The answer bits of the edge rules, by neighbour type.
constexpr std::array<std::uint8_t, 256> MakeEdgeBits() {
    std::array<std::uint8_t, 256> bits{};
    for (int value = 0; value < 256; ++value) {
        const auto type = static_cast<BlockType>(value);
        // Air, for example, sets all three bits: 2 + 4 + 8 = 14, to which Ask adds 1 for the drawn
        // face.
        bits[value] =
            static_cast<std::uint8_t>(OpensEdge(type) << FaceCulling::OpensEdgeBit |
                                      MarksEdge(false, type) << FaceCulling::MarksEdgeBit |
                                      MarksEdge(true, type) << FaceCulling::MarksEdgeOfGlassBit);
    }
    return bits;
}

constexpr std::array<std::uint8_t, 256> EdgeBitsTable = MakeEdgeBits();

}  // namespace

// The rules in any order give the same answer: none has an effect.
bool FaceCulling::IsFaceRenderable(BlockVolume volume, int row, BlockType neighbour,
                                   FaceDirection direction, const BlockTypes* catalogue) {
    // A full block has no such face, and an empty optional equals no direction.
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
    // The array starts out zeroed, which would read as "no model"; this fill makes the first
    // HasModel ask.
    _hasModel.fill(NotAsked);
    // Rows no build asked hold no answer.
    for (unsigned rows = _rowsAsked; rows != 0; rows &= rows - 1) {
        // Each turn takes the lowest set bit and the loop then clears it: with rows 0 and 4 asked
        // the mask is 17, and just those two are refilled.
        _answers[std::countr_zero(rows)].fill(NotAsked);
    }
    _rowsAsked = 0;
}

std::uint64_t FaceCulling::AskNeighbourAnswers(int row, const std::uint8_t* block) {
    // Noted before any answer is stored, as Reset clears only the rows marked here.
    _rowsAsked |= 1u << row;
    std::uint64_t answers = 0;
    for (int direction = 0; direction < ChunkRenderer::FaceCount; ++direction) {
        const int step = CubeFaceSteps::Of(static_cast<FaceDirection>(direction)).neighbour;
        // Widened before the shift, because the last direction moves its byte up by 40 bits.
        // Answers already known are reused.
        answers |= std::uint64_t{Answer(row, static_cast<BlockType>(block[step]))}
                   << (8 * direction);
    }
    return answers;
}

std::uint8_t FaceCulling::Ask(int row, BlockType neighbour) {
    const bool drawn =
        DrawnWithoutModelsTable[row][static_cast<std::uint8_t>(neighbour)] || HasModel(neighbour);
    // The result is at most 15, so it can't be mistaken for NotAsked or set the top bit that
    // NeighbourAnswers tests.
    return static_cast<std::uint8_t>(drawn << DrawnBit |
                                     EdgeBitsTable[static_cast<std::uint8_t>(neighbour)]);
}

}  // namespace VoxelEngine

#include "render/ChunkRenderer.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/render/Mesh.h"
#include "render/ChunkBlockCopy.h"
#include "render/ChunkMeshWriter.h"
#include "render/ChunkObject.h"
#include "render/FaceCulling.h"
#include "render/QuadShapes.h"
#include "voxel/Block.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockRules.h"
#include "voxel/BlockTypes.h"
#include "voxel/Vector3i.h"

namespace VoxelEngine {

namespace {

using FaceDirection = ChunkRenderer::FaceDirection;

constexpr int ToInt(BlockType type) {
    return static_cast<int>(type);
}

constexpr int Index(FaceDirection direction) {
    return static_cast<int>(direction);
}

constexpr int TypeCount = 256;

// The order in which a cube's faces are tested and built.
constexpr FaceDirection BuildOrder[] = {
    FaceDirection::Top,  FaceDirection::Front, FaceDirection::Left,
    FaceDirection::Back, FaceDirection::Right, FaceDirection::Bottom,
};

// The collision cube of a sprite, face by face.
constexpr FaceDirection SpriteCollisionOrder[] = {
    FaceDirection::Top,   FaceDirection::Bottom, FaceDirection::Left,
    FaceDirection::Right, FaceDirection::Front,  FaceDirection::Back,
};

constexpr std::uint8_t FlatLightOfDarkness = 200;

// A smooth light sum divided by 4 or 5 as a multiplication and a shift, exact for every sum of
// four light bytes.
constexpr int SmoothShift = 20;

constexpr int SmoothMultiplier(int divisor) {
    return ((1 << SmoothShift) + divisor - 1) / divisor;
}

constexpr bool DividesExactly(int divisor) {
    for (int sum = 0; sum <= 4 * Block::MaxLight; ++sum) {
        if (((sum * SmoothMultiplier(divisor)) >> SmoothShift) != sum / divisor) {
            return false;
        }
    }
    return true;
}

static_assert(DividesExactly(4) && DividesExactly(5));

constexpr bool IsOpen(BlockType type) {
    return type == BlockType::Air || type == BlockType::Height || type == BlockType::WorldBound;
}

constexpr bool IsModelOrFill(BlockType type) {
    return ToInt(type) >= ToInt(BlockType::ModelFill) && ToInt(type) < ToInt(BlockType::Lamp);
}

constexpr bool IsFoliage(BlockType type) {
    return BlockRules::IsAsteriskTranslucentBlock(type);
}

// Glass and Bush: drawn into the cutout list, collide through collision-only faces.
constexpr bool IsCutoutCube(BlockType type) {
    return BlockRules::IsCutoutCollisionBlock(type);
}

constexpr bool OpensEdge(BlockType type) {
    return type == BlockType::Water || IsOpen(type);
}

constexpr bool MarksEdge(BlockType current, BlockType across) {
    if (OpensEdge(across) || IsModelOrFill(across)) {
        return true;
    }
    return current == BlockType::Glass && across != BlockType::Glass;
}

// MarksEdge by the current block being Glass, then the type across the edge.
using EdgeTable = std::array<std::array<bool, TypeCount>, 2>;

constexpr EdgeTable MakeEdgeTable() {
    EdgeTable table{};
    for (int value = 0; value < TypeCount; ++value) {
        const auto across = static_cast<BlockType>(value);
        table[0][value] = MarksEdge(BlockType::Dirt, across);
        table[1][value] = MarksEdge(BlockType::Glass, across);
    }
    return table;
}

constexpr EdgeTable MarksEdgeTable = MakeEdgeTable();

constexpr int StepOf(const Vector3i& v) {
    return v.x * ChunkBlockCopy::StepX + v.y * ChunkBlockCopy::StepY + v.z * ChunkBlockCopy::StepZ;
}

constexpr FaceDirection DirectionOf(const Vector3i& step) {
    if (step.y != 0) {
        return step.y > 0 ? FaceDirection::Top : FaceDirection::Bottom;
    }
    if (step.z != 0) {
        return step.z > 0 ? FaceDirection::Front : FaceDirection::Back;
    }
    return step.x > 0 ? FaceDirection::Left : FaceDirection::Right;
}

constexpr Vector3i Negated(const Vector3i& v) {
    return {-v.x, -v.y, -v.z};
}

// One row of the face table, as steps in the block copy. Texture u runs along `u`, v along `v`.
struct FaceSteps {
    int neighbour;
    int u;
    int v;
    int smoothMultiplier;
    // The directions of the blocks across the face's edges in the order of the edge flags:
    // where v = 1, v = 0, u = 0, u = 1.
    std::array<FaceDirection, 4> edgeNeighbours;

    constexpr FaceSteps(const Vector3i& toNeighbour, const Vector3i& alongU, const Vector3i& alongV,
                        int smoothDivisor)
        : neighbour(StepOf(toNeighbour)),
          u(StepOf(alongU)),
          v(StepOf(alongV)),
          smoothMultiplier(SmoothMultiplier(smoothDivisor)),
          edgeNeighbours{DirectionOf(alongV), DirectionOf(Negated(alongV)),
                         DirectionOf(Negated(alongU)), DirectionOf(alongU)} {}
};

// In FaceDirection order.
constexpr FaceSteps Faces[ChunkRenderer::FaceCount] = {
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 4},    // Top
    {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}, 4},   // Bottom
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, 4},   // Front
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 4},   // Back
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 5},    // Left (+x)
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}, 5},  // Right (-x)
};

// The atlas tiles of each type by face direction, asked of the catalogue once per build.
class TileCache {
public:
    using Tiles = std::array<glm::vec2, ChunkRenderer::FaceCount>;

    void Reset(const BlockTypes* catalogue) {
        _catalogue = catalogue;
        _known.fill(false);
    }
    const Tiles& Of(BlockType type) {
        const auto value = static_cast<std::uint8_t>(type);
        if (!_known[value]) [[unlikely]] {
            _tiles[value] = Ask(type);
            _known[value] = true;
        }
        return _tiles[value];
    }

private:
    Tiles Ask(BlockType type) const {
        const BlockBase* record = _catalogue != nullptr ? _catalogue->GetBlockType(type) : nullptr;
        if (record == nullptr) {
            return {};
        }
        const glm::vec2 general = record->TextureUV();
        return {record->TextureTopUV(),
                record->TextureBottomUV(),
                record->TextureSideUV(),
                general,
                general,
                general};
    }

    const BlockTypes* _catalogue = nullptr;
    std::array<bool, TypeCount> _known{};
    std::array<Tiles, TypeCount> _tiles{};
};

FaceCulling culling;
TileCache tiles;
ChunkBlockCopy blockCopy;

constexpr int BlockIndex(int x, int y, int z) {
    return (x * Chunk::Size + y) * Chunk::Size + z;
}

}  // namespace

void ChunkRenderer::Render(Chunk& chunk, ChunkObject& chunkObject) {
    auto renderMesh = chunkObject.ChunkMesh();
    if (renderMesh == nullptr) {
        renderMesh = std::make_shared<Platform::Mesh>();
        renderMesh->MarkDynamic();
    }
    auto collisionMesh = chunkObject.CollisionMesh();
    if (collisionMesh == nullptr) {
        collisionMesh = std::make_shared<Platform::Mesh>();
        collisionMesh->MarkDynamic();
    }
    Render(chunk, *renderMesh, *collisionMesh);
    chunkObject.SetChunkMesh(std::move(renderMesh));
    chunkObject.SetCollisionMesh(std::move(collisionMesh));
}

void ChunkRenderer::Render(Chunk& chunk, Platform::Mesh& renderMesh,
                           Platform::Mesh& collisionMesh) {
    ClearMesh();
    culling.Reset(BlockTypes::Instance());
    tiles.Reset(BlockTypes::Instance());
    BuildBlocks(chunk);
    ChunkMeshWriter::Write(_quads, renderMesh, collisionMesh);
}

void ChunkRenderer::ClearMesh() {
    _quads.Clear();
}

void ChunkRenderer::Free() {
    ClearMesh();
    ClearLightBlocks();
}

// Blocks are visited x outermost, z innermost, each after the model lifecycle of every block
// before it. Only Air is skipped: while no block has a model to spawn, set or remove, the
// lifecycles change nothing.
void ChunkRenderer::BuildBlocks(Chunk& chunk) {
    blockCopy.Store(chunk);
    if (chunk.ModelInstanceCount() > 0 || culling.HasModel(BlockType::Air)) {
        BuildWithLifecycles(chunk, 0);
        return;
    }
    if (blockCopy.Empty()) {
        return;
    }
    for (int x = 0; x < Chunk::Size; ++x) {
        for (int y = 0; y < Chunk::Size; ++y) {
            for (unsigned column = blockCopy.Occupied(x, y); column != 0; column &= column - 1) {
                const int z = std::countr_zero(column);
                const BlockType type = blockCopy.Type(x, y, z);
                if (culling.HasModel(type)) [[unlikely]] {
                    BuildWithLifecycles(chunk, BlockIndex(x, y, z));
                    return;
                }
                BuildBlock(x, y, z, type);
            }
        }
    }
}

// From block `first` on: each block's lifecycle, then its faces from a copy taken again after
// every lifecycle that may have changed the world, so that each block sees the world as it is
// after its own lifecycle.
void ChunkRenderer::BuildWithLifecycles(Chunk& chunk, int first) {
    for (int index = first; index < Chunk::BlockCount; ++index) {
        const int x = index / (Chunk::Size * Chunk::Size);
        const int y = index / Chunk::Size % Chunk::Size;
        const int z = index % Chunk::Size;
        if (RunModelLifecycle(chunk(x, y, z))) {
            blockCopy.Store(chunk);
        }
        BuildBlock(x, y, z, blockCopy.Type(x, y, z));
    }
}

// Spawning a spawned model and removing no model change nothing; gives whether the lifecycle
// spawned or removed one.
bool ChunkRenderer::RunModelLifecycle(Block& block) {
    const bool hasModel = culling.HasModel(block.Type());
    const bool changes = hasModel != (block.ModelInstance() != nullptr);
    if (hasModel) {
        block.Spawn3DModel();
        block.Set3DModelLight();
    } else {
        block.Destroy3DModel();
    }
    return changes;
}

void ChunkRenderer::BuildBlock(int x, int y, int z, BlockType type) {
    if (!BlockRules::ShouldRender(type)) {
        return;
    }
    if (IsFoliage(type)) {
        CreateSprite(type, x, y, z);
        return;
    }
    const int index = ChunkBlockCopy::Index(x, y, z);
    NeighbourTypes neighbours;
    for (int direction = 0; direction < FaceCount; ++direction) {
        neighbours[direction] = blockCopy.Type(index + Faces[direction].neighbour);
    }
    const std::optional<FaceDirection> alwaysDrawn =
        FaceCulling::AlwaysDrawnFace(BlockRules::Volume(type));
    const int row =
        FaceCulling::Row(IsCutoutCube(type), type == BlockType::Glass, type == BlockType::Water);
    for (FaceDirection direction : BuildOrder) {
        if (direction == alwaysDrawn || culling.DrawnToward(row, neighbours[Index(direction)])) {
            CreateCubeFace(direction, neighbours, type, x, y, z);
        }
    }
}

void ChunkRenderer::CreateCubeFace(FaceDirection direction, const NeighbourTypes& neighbours,
                                   BlockType type, int x, int y, int z) {
    const FaceSteps& face = Faces[Index(direction)];
    const int neighbourIndex = ChunkBlockCopy::Index(x, y, z) + face.neighbour;
    ChunkQuad quad;
    quad.tile = tiles.Of(type)[Index(direction)];
    quad.x = static_cast<std::uint8_t>(x);
    quad.y = static_cast<std::uint8_t>(y);
    quad.z = static_cast<std::uint8_t>(z);
    quad.shape = QuadShapes::CubeFace(direction, BlockRules::Volume(type));
    if (UseSmoothLight(type)) {
        quad.lights = SmoothLights(direction, neighbourIndex);
    } else {
        quad.lights.fill(FlatLight(blockCopy.Light(neighbourIndex)));
    }
    quad.list = static_cast<std::uint8_t>(SelectSubMesh(type));
    quad.edges = _voxelBorder ? 0 : ChunkQuad::AllEdges;
    if (_voxelBorder && OpensEdge(neighbours[Index(direction)])) {
        const auto& marks = MarksEdgeTable[type == BlockType::Glass ? 1 : 0];
        constexpr std::uint8_t Flags[] = {ChunkQuad::FrontEdge, ChunkQuad::BackEdge,
                                          ChunkQuad::LeftEdge, ChunkQuad::RightEdge};
        for (int edge = 0; edge < 4; ++edge) {
            const BlockType across = neighbours[Index(face.edgeNeighbours[edge])];
            if (marks[static_cast<std::uint8_t>(across)]) {
                quad.edges |= Flags[edge];
            }
        }
    }
    _quads.Add(quad);
    if (IsCutoutCube(type)) {
        quad.list = CollisionOnlySubMesh;
        _quads.Add(quad);
    }
}

// Each corner sums the four blocks of the neighbour layer that touch it: the face neighbour,
// the blocks beside it toward the corner along u and along v, and the one diagonal to it.
ChunkRenderer::Lights ChunkRenderer::SmoothLights(FaceDirection direction, int neighbourIndex) {
    const FaceSteps& face = Faces[Index(direction)];
    const auto light = [&](int du, int dv) -> int {
        return blockCopy.Light(neighbourIndex + du * face.u + dv * face.v);
    };
    const int self = light(0, 0);
    const int lowU = light(-1, 0);
    const int highU = light(1, 0);
    const int lowV = light(0, -1);
    const int highV = light(0, 1);
    // Corners v1..v4 sit at (u, v) = (0, 0), (0, 1), (1, 1), (1, 0).
    const int sums[4] = {
        self + lowU + lowV + light(-1, -1),
        self + lowU + highV + light(-1, 1),
        self + highU + highV + light(1, 1),
        self + highU + lowV + light(1, -1),
    };
    Lights lights;
    for (int corner = 0; corner < 4; ++corner) {
        lights[corner] =
            static_cast<std::uint8_t>((sums[corner] * face.smoothMultiplier) >> SmoothShift);
    }
    return lights;
}

std::uint8_t ChunkRenderer::FlatLight(std::uint8_t neighbourLight) {
    if (!_lightAttenuation && neighbourLight == Block::MinLight) {
        return FlatLightOfDarkness;
    }
    return neighbourLight;
}

// Lit by the brightest of its six neighbours; never culled.
void ChunkRenderer::CreateSprite(BlockType type, int x, int y, int z) {
    const int index = ChunkBlockCopy::Index(x, y, z);
    const std::uint8_t lightNeighbours[FaceCount] = {
        blockCopy.Light(index + Faces[Index(FaceDirection::Left)].neighbour),
        blockCopy.Light(index + Faces[Index(FaceDirection::Right)].neighbour),
        blockCopy.Light(index + Faces[Index(FaceDirection::Top)].neighbour),
        blockCopy.Light(index + Faces[Index(FaceDirection::Bottom)].neighbour),
        blockCopy.Light(index + Faces[Index(FaceDirection::Front)].neighbour),
        blockCopy.Light(index + Faces[Index(FaceDirection::Back)].neighbour),
    };
    const std::uint8_t light = GetMaxValue(lightNeighbours);
    ChunkQuad quad;
    quad.tile = tiles.Of(type)[Index(FaceDirection::Top)];
    quad.x = static_cast<std::uint8_t>(x);
    quad.y = static_cast<std::uint8_t>(y);
    quad.z = static_cast<std::uint8_t>(z);
    quad.lights.fill(light);
    quad.list = static_cast<std::uint8_t>(SelectSubMesh(type));
    quad.edges = _voxelBorder ? 0 : ChunkQuad::AllEdges;
    for (int asterisk = 0; asterisk < QuadShapes::AsteriskQuadCount; ++asterisk) {
        quad.shape = QuadShapes::Asterisk(asterisk);
        _quads.Add(quad);
    }
    quad.list = CollisionOnlySubMesh;
    for (FaceDirection direction : SpriteCollisionOrder) {
        quad.shape = QuadShapes::CubeFace(direction, BlockVolume::Full);
        _quads.Add(quad);
    }
}

bool ChunkRenderer::IsFaceRenderable(BlockVolume currentBlockVolume, bool currentBlockIsCutout,
                                     const Block& current, const Block& faceNeighbour,
                                     FaceDirection faceDirection) {
    const int row = FaceCulling::Row(currentBlockIsCutout, current.Type() == BlockType::Glass,
                                     current.Type() == BlockType::Water);
    return FaceCulling::IsFaceRenderable(currentBlockVolume, row, faceNeighbour.Type(),
                                         faceDirection, BlockTypes::Instance());
}

bool ChunkRenderer::UseSmoothLight(const Block& block) {
    return UseSmoothLight(block.Type());
}

bool ChunkRenderer::UseSmoothLight(BlockType type) {
    return _smoothLight && type != BlockType::Lamp && type != BlockType::Light &&
           type != BlockType::Lava && type != BlockType::Glass;
}

int ChunkRenderer::SelectSubMesh(BlockType blockType) {
    if (IsFoliage(blockType) || IsCutoutCube(blockType)) {
        return CutoutSubMesh;
    }
    return blockType == BlockType::Water ? WaterSubMesh : OpaqueSubMesh;
}

std::uint8_t ChunkRenderer::GetMaxValue(std::span<const std::uint8_t> bytes) {
    std::uint8_t largest = 0;
    for (std::uint8_t value : bytes) {
        largest = std::max(largest, value);
    }
    return largest;
}

}  // namespace VoxelEngine

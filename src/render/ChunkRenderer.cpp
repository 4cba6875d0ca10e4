#include "render/ChunkRenderer.h"

#include <algorithm>
#include <bit>
#include <memory>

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
#include "voxel/World.h"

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

constexpr int SubMeshOf(BlockType type) {
    if (IsFoliage(type) || IsCutoutCube(type)) {
        return ChunkRenderer::CutoutSubMesh;
    }
    return type == BlockType::Water ? ChunkRenderer::WaterSubMesh : ChunkRenderer::OpaqueSubMesh;
}

// What a build asks of a type, in one lookup.
struct TypeTraits {
    bool meshed = false;
    bool foliage = false;
    bool cutoutCube = false;
    bool glass = false;
    bool smooth = false;    // smoothed when SmoothLight is on
    std::uint8_t row = 0;   // FaceCulling::Row
    std::uint8_t list = 0;  // SelectSubMesh
    BlockVolume volume = BlockVolume::Full;
    // The face a half block draws whatever lies beyond it, as a bit of the face mask.
    unsigned alwaysDrawn = 0;
};

constexpr std::array<TypeTraits, TypeCount> MakeTraits() {
    std::array<TypeTraits, TypeCount> table{};
    for (int value = 0; value < TypeCount; ++value) {
        const auto type = static_cast<BlockType>(value);
        TypeTraits& traits = table[value];
        traits.meshed = BlockRules::ShouldRender(type);
        traits.foliage = IsFoliage(type);
        traits.cutoutCube = IsCutoutCube(type);
        traits.glass = type == BlockType::Glass;
        traits.smooth = type != BlockType::Lamp && type != BlockType::Light &&
                        type != BlockType::Lava && type != BlockType::Glass;
        traits.row = static_cast<std::uint8_t>(
            FaceCulling::Row(traits.cutoutCube, traits.glass, type == BlockType::Water));
        traits.list = static_cast<std::uint8_t>(SubMeshOf(type));
        traits.volume = BlockRules::Volume(type);
        if (traits.volume == BlockVolume::HalfBottom) {
            traits.alwaysDrawn = 1u << Index(FaceDirection::Top);
        } else if (traits.volume == BlockVolume::HalfTop) {
            traits.alwaysDrawn = 1u << Index(FaceDirection::Bottom);
        }
    }
    return table;
}

constexpr std::array<TypeTraits, TypeCount> Traits = MakeTraits();

const TypeTraits& TraitsOf(BlockType type) {
    return Traits[static_cast<std::uint8_t>(type)];
}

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

// Some type from `first` to `last` has a model.
bool AnyModel(FaceCulling& answers, BlockType first, BlockType last) {
    for (int value = ToInt(first); value <= ToInt(last); ++value) {
        if (answers.HasModel(static_cast<BlockType>(value))) {
            return true;
        }
    }
    return false;
}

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
    PrefetchNext(chunk);
    BuildBlocks(chunk);
    ChunkMeshWriter::Write(_quads, renderMesh, collisionMesh);
}

// A world is meshed in the order of its chunks.
void ChunkRenderer::PrefetchNext(Chunk& chunk) {
    std::span<Chunk> chunks = chunk.WorldRef().Chunks();
    if (&chunk >= chunks.data() && &chunk + 1 < chunks.data() + chunks.size()) {
        ChunkBlockCopy::Prefetch(*(&chunk + 1));
    }
}

void ChunkRenderer::ClearMesh() {
    _quads.Clear();
}

void ChunkRenderer::Free() {
    ClearMesh();
    ClearLightBlocks();
}

// Blocks are visited x outermost, z innermost, each after the model lifecycle of every block
// before it. Air and Height are skipped, and so are the opaque cubes the copy finds enclosed:
// while no block has a model to spawn, set or remove, the lifecycles change nothing.
void ChunkRenderer::BuildBlocks(Chunk& chunk) {
    if (chunk.ModelInstanceCount() > 0 || culling.HasModel(BlockType::Air) ||
        culling.HasModel(BlockType::Height)) {
        blockCopy.Store(chunk);
        BuildWithLifecycles(chunk, 0);
        return;
    }
    blockCopy.StoreRows(chunk);
    if (blockCopy.Empty()) {
        return;
    }
    blockCopy.StoreShell(chunk, !AnyModel(culling, BlockType::Dirt, BlockType::Brick));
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
    const TypeTraits& traits = TraitsOf(type);
    if (!traits.meshed) {
        return;
    }
    if (traits.foliage) {
        CreateSprite(type, x, y, z);
        return;
    }
    const int index = ChunkBlockCopy::Index(x, y, z);
    const NeighbourTypes neighbours = {
        blockCopy.Type(index + Faces[Index(FaceDirection::Top)].neighbour),
        blockCopy.Type(index + Faces[Index(FaceDirection::Bottom)].neighbour),
        blockCopy.Type(index + Faces[Index(FaceDirection::Front)].neighbour),
        blockCopy.Type(index + Faces[Index(FaceDirection::Back)].neighbour),
        blockCopy.Type(index + Faces[Index(FaceDirection::Left)].neighbour),
        blockCopy.Type(index + Faces[Index(FaceDirection::Right)].neighbour),
    };
    const unsigned drawn = traits.alwaysDrawn | culling.DrawnFaces(traits.row, neighbours);
    if (drawn == 0) {
        return;
    }
    // The order in which a cube's faces are built.
    CreateCubeFaces<FaceDirection::Top, FaceDirection::Front, FaceDirection::Left,
                    FaceDirection::Back, FaceDirection::Right, FaceDirection::Bottom>(
        drawn, neighbours, type, x, y, z);
}

// The drawn faces in the given order.
template <FaceDirection... Directions>
void ChunkRenderer::CreateCubeFaces(unsigned drawn, const NeighbourTypes& neighbours,
                                    BlockType type, int x, int y, int z) {
    ((((drawn >> Index(Directions)) & 1) != 0
          ? CreateCubeFace<Directions>(neighbours, type, x, y, z)
          : void()),
     ...);
}

template <FaceDirection Direction>
void ChunkRenderer::CreateCubeFace(const NeighbourTypes& neighbours, BlockType type, int x, int y,
                                   int z) {
    constexpr FaceSteps face = Faces[Index(Direction)];
    const TypeTraits& traits = TraitsOf(type);
    const int neighbourIndex = ChunkBlockCopy::Index(x, y, z) + face.neighbour;
    const std::uint32_t lights =
        _smoothLight && traits.smooth
            ? SmoothLights<Direction>(neighbourIndex)
            : ChunkQuad::PackLights(FlatLight(blockCopy.Light(neighbourIndex)));
    std::uint8_t edges = _voxelBorder ? 0 : ChunkQuad::AllEdges;
    if (_voxelBorder && OpensEdge(neighbours[Index(Direction)])) {
        // Bit e of the edge flags is the e-th edge: front, back, left, right.
        const auto& marks = MarksEdgeTable[traits.glass ? 1 : 0];
        const auto marked = [&](int edge) -> std::uint8_t {
            const BlockType across = neighbours[Index(face.edgeNeighbours[edge])];
            return static_cast<std::uint8_t>(marks[static_cast<std::uint8_t>(across)] << edge);
        };
        edges = marked(0) | marked(1) | marked(2) | marked(3);
    }
    const glm::vec2 tile = tiles.Of(type)[Index(Direction)];
    const std::uint8_t shape = QuadShapes::CubeFace(Direction, traits.volume);
    _quads.Add(tile, x, y, z, shape, lights, traits.list, edges);
    if (traits.cutoutCube) {
        _quads.Add(tile, x, y, z, shape, lights, CollisionOnlySubMesh, edges);
    }
}

// Each corner sums the four blocks of the neighbour layer that touch it: the face neighbour,
// the blocks beside it toward the corner along u and along v, and the one diagonal to it.
template <FaceDirection Direction>
std::uint32_t ChunkRenderer::SmoothLights(int neighbourIndex) {
    constexpr int u = Faces[Index(Direction)].u;
    constexpr int v = Faces[Index(Direction)].v;
    constexpr auto multiplier =
        static_cast<std::uint32_t>(Faces[Index(Direction)].smoothMultiplier);
    const auto light = [neighbourIndex](int du, int dv) -> std::uint32_t {
        return blockCopy.Light(neighbourIndex + du * u + dv * v);
    };
    const std::uint32_t self = light(0, 0);
    const std::uint32_t lowU = light(-1, 0);
    const std::uint32_t highU = light(1, 0);
    const std::uint32_t lowV = light(0, -1);
    const std::uint32_t highV = light(0, 1);
    // Corners v1..v4 sit at (u, v) = (0, 0), (0, 1), (1, 1), (1, 0).
    const auto divided = [](std::uint32_t sum) { return (sum * multiplier) >> SmoothShift; };
    return ChunkQuad::PackLights(
        divided(self + lowU + lowV + light(-1, -1)), divided(self + lowU + highV + light(-1, 1)),
        divided(self + highU + highV + light(1, 1)), divided(self + highU + lowV + light(1, -1)));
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
    const std::uint32_t lights = ChunkQuad::PackLights(GetMaxValue(lightNeighbours));
    const glm::vec2 tile = tiles.Of(type)[Index(FaceDirection::Top)];
    const std::uint8_t edges = _voxelBorder ? 0 : ChunkQuad::AllEdges;
    const auto list = static_cast<std::uint8_t>(SubMeshOf(type));
    for (int asterisk = 0; asterisk < QuadShapes::AsteriskQuadCount; ++asterisk) {
        _quads.Add(tile, x, y, z, QuadShapes::Asterisk(asterisk), lights, list, edges);
    }
    for (FaceDirection direction : SpriteCollisionOrder) {
        _quads.Add(tile, x, y, z, QuadShapes::CubeFace(direction, BlockVolume::Full), lights,
                   CollisionOnlySubMesh, edges);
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
    return _smoothLight && TraitsOf(type).smooth;
}

int ChunkRenderer::SelectSubMesh(BlockType blockType) {
    return SubMeshOf(blockType);
}

std::uint8_t ChunkRenderer::GetMaxValue(std::span<const std::uint8_t> bytes) {
    std::uint8_t largest = 0;
    for (std::uint8_t value : bytes) {
        largest = std::max(largest, value);
    }
    return largest;
}

}  // namespace VoxelEngine

#include "render/ChunkRenderer.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/render/Mesh.h"
#include "render/ChunkBlockCopy.h"
#include "render/ChunkObject.h"
#include "render/FaceCulling.h"
#include "voxel/Block.h"
#include "voxel/BlockBase.h"
#include "voxel/BlockRules.h"
#include "voxel/BlockTypes.h"
#include "voxel/Vector3i.h"
#include "voxel/World.h"

namespace VoxelEngine {

namespace {

using Corners = std::array<glm::vec3, 4>;
using FaceDirection = ChunkRenderer::FaceDirection;

constexpr int ToInt(BlockType type) {
    return static_cast<int>(type);
}

constexpr int Index(FaceDirection direction) {
    return static_cast<int>(direction);
}

// The order in which a cube's faces are tested and built.
constexpr FaceDirection BuildOrder[] = {
    FaceDirection::Top,  FaceDirection::Front, FaceDirection::Left,
    FaceDirection::Back, FaceDirection::Right, FaceDirection::Bottom,
};

// The asterisk's insets and its overshoot beyond the cube.
constexpr float High = 0.95968f;
constexpr float Low = 0.04032f;
constexpr float Over = 1.15f;
constexpr float Under = -0.15f;

// _vectorDiag1_1 .. _vectorDiag6_4: six quads in the diagonal planes of the cube.
constexpr Corners VectorDiag[] = {
    {{{High, High, Over}, {High, High, Under}, {Low, Low, Under}, {Low, Low, Over}}},
    {{{Low, Under, Low}, {Low, Over, Low}, {High, Over, High}, {High, Under, High}}},
    {{{Low, High, Over}, {High, Low, Over}, {High, Low, Under}, {Low, High, Under}}},
    {{{Under, Low, High}, {Under, High, Low}, {Over, High, Low}, {Over, Low, High}}},
    {{{High, Under, Low}, {Low, Under, High}, {Low, Over, High}, {High, Over, Low}}},
    {{{Under, High, High}, {Over, High, High}, {Over, Low, Low}, {Under, Low, Low}}},
};

// The collision cube of a sprite, face by face.
constexpr FaceDirection SpriteCollisionOrder[] = {
    FaceDirection::Top,   FaceDirection::Bottom, FaceDirection::Left,
    FaceDirection::Right, FaceDirection::Front,  FaceDirection::Back,
};

// Atlas tiles are 0.125 wide; coordinates stay 0.001 inside the tile.
constexpr float TileSize = 0.125f;
constexpr float TileInset = 0.001f;
// Edge coordinates of an edge without a flag.
constexpr float EdgeInset = 0.06f;
constexpr float EdgeOutset = 0.94f;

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

bool MarksEdge(BlockType current, BlockType across) {
    if (OpensEdge(across) || IsModelOrFill(across)) {
        return true;
    }
    return current == BlockType::Glass && across != BlockType::Glass;
}

const BlockBase* RecordOf(const BlockTypes* catalogue, BlockType type) {
    return catalogue != nullptr ? catalogue->GetBlockType(type) : nullptr;
}

FaceCulling culling;

// The chunk accessor: coordinates outside 0..7 are read through the world.
Block& Read(Chunk& chunk, int x, int y, int z) {
    if (((x | y | z) & ~Chunk::Mask) == 0) [[likely]] {
        return chunk(x, y, z);
    }
    return chunk.WorldRef()(x + chunk.Wx(), y + chunk.Wy(), z + chunk.Wz());
}

// Reads blocks through the chunk accessor, as they are now.
struct AccessorReader {
    Chunk& chunk;

    BlockType Type(int x, int y, int z) const { return Read(chunk, x, y, z).Type(); }
    std::uint8_t Light(int x, int y, int z) const { return Read(chunk, x, y, z).Light(); }
};

// Reads the copies taken at the start of the build.
struct CopyReader {
    const ChunkBlockCopy& copy;

    BlockType Type(int x, int y, int z) const { return copy.Type(x, y, z); }
    std::uint8_t Light(int x, int y, int z) const { return copy.Light(x, y, z); }
};

ChunkBlockCopy blockCopy;

constexpr Vector3i Negated(const Vector3i& v) {
    return {-v.x, -v.y, -v.z};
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

}  // namespace

// One row of the face table. Texture u runs along `u`, v along `v`; the full-size corners
// v1..v4 sit at (u, v) = (0, 0), (0, 1), (1, 1), (1, 0).
struct ChunkRenderer::FaceGeometry {
    Vector3i neighbour;
    Vector3i u;
    Vector3i v;
    Corners full;
    Corners halfBottom;
    Corners halfTop;
    int smoothDivisor;

    const Corners& ForVolume(BlockVolume volume) const {
        switch (volume) {
            case BlockVolume::HalfBottom:
                return halfBottom;
            case BlockVolume::HalfTop:
                return halfTop;
            default:
                return full;
        }
    }

    // The neighbours of the block across the edges in the order of the edge flags: where
    // v = 1, v = 0, u = 0, u = 1.
    std::array<FaceDirection, 4> EdgeNeighbours() const {
        return {DirectionOf(v), DirectionOf(Negated(v)), DirectionOf(Negated(u)), DirectionOf(u)};
    }
};

// In FaceDirection order.
const ChunkRenderer::FaceGeometry ChunkRenderer::_faces[FaceCount] = {
    // Top
    {{0, 1, 0},
     {1, 0, 0},
     {0, 0, 1},
     {_vector010, _vector011, _vector111, _vector110},
     {_vector050, _vector051, _vector151, _vector150},
     {_vector010, _vector011, _vector111, _vector110},
     4},
    // Bottom
    {{0, -1, 0},
     {0, 0, 1},
     {1, 0, 0},
     {_vector000, _vector100, _vector101, _vector001},
     {_vector000, _vector100, _vector101, _vector001},
     {_vector050, _vector150, _vector151, _vector051},
     4},
    // Front
    {{0, 0, 1},
     {-1, 0, 0},
     {0, 1, 0},
     {_vector101, _vector111, _vector011, _vector001},
     {_vector101, _vector151, _vector051, _vector001},
     {_vector151, _vector111, _vector011, _vector051},
     4},
    // Back
    {{0, 0, -1},
     {1, 0, 0},
     {0, 1, 0},
     {_vector000, _vector010, _vector110, _vector100},
     {_vector000, _vector050, _vector150, _vector100},
     {_vector050, _vector010, _vector110, _vector150},
     4},
    // Left (+x)
    {{1, 0, 0},
     {0, 0, 1},
     {0, 1, 0},
     {_vector100, _vector110, _vector111, _vector101},
     {_vector100, _vector150, _vector151, _vector101},
     {_vector150, _vector110, _vector111, _vector151},
     5},
    // Right (-x)
    {{-1, 0, 0},
     {0, 0, -1},
     {0, 1, 0},
     {_vector001, _vector011, _vector010, _vector000},
     {_vector001, _vector051, _vector050, _vector000},
     {_vector051, _vector011, _vector010, _vector050},
     5},
};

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
    BuildBlocks(chunk);
    FillMeshes(renderMesh, collisionMesh);
}

void ChunkRenderer::ClearMesh() {
    ReserveScratch();
    _vertexCount = 0;
    _triangleCounts = {};
}

void ChunkRenderer::Free() {
    ClearMesh();
    ClearLightBlocks();
}

void ChunkRenderer::ReserveScratch() {
    if (_vertices.size() == MaxVertices) [[likely]] {
        return;
    }
    _vertices.resize(MaxVertices);
    _colors.resize(MaxVertices);
    _uvs.resize(MaxVertices);
    _uvs2.resize(MaxVertices);
    for (auto& list : _triangles) {
        list.resize(MaxIndicesPerList);
    }
}

// Blocks are visited x outermost, z innermost, each after the model lifecycle of every block
// before it. While no lifecycle changes the world, the blocks are meshed from copies of their
// bytes; from the first one that spawns or removes a model on, the build reads the blocks as
// they are after each lifecycle.
void ChunkRenderer::BuildBlocks(Chunk& chunk) {
    const int quiet = RunQuietLifecycles(chunk);
    const CopyReader copies{blockCopy};
    int index = 0;
    for (int x = 0; x < Chunk::Size; ++x) {
        for (int y = 0; y < Chunk::Size; ++y) {
            for (int z = 0; z < Chunk::Size; ++z, ++index) {
                if (index < quiet) {
                    BuildBlock(copies, blockCopy.Type(x, y, z), x, y, z);
                    continue;
                }
                Block& block = chunk(x, y, z);
                RunModelLifecycle(block);
                BuildBlock(AccessorReader{chunk}, block.Type(), x, y, z);
            }
        }
    }
}

// Copies every block and, when some are meshed, the shell around them, and runs the lifecycles
// of the blocks in build order up to the first one that would spawn or remove a model; gives
// that block's index, or BlockCount.
int ChunkRenderer::RunQuietLifecycles(Chunk& chunk) {
    int quiet = Chunk::BlockCount;
    bool meshed = false;
    int index = 0;
    for (int x = 0; x < Chunk::Size; ++x) {
        for (int y = 0; y < Chunk::Size; ++y) {
            for (int z = 0; z < Chunk::Size; ++z, ++index) {
                Block& block = chunk(x, y, z);
                blockCopy.Store(x, y, z, block);
                if (index >= quiet) {
                    continue;
                }
                const bool hasModel = culling.HasModel(block.Type());
                const bool spawned = block.ModelInstance() != nullptr;
                if (hasModel != spawned) {
                    quiet = index;
                    continue;
                }
                // Spawning a spawned model and removing no model change nothing.
                if (hasModel) {
                    block.Set3DModelLight();
                }
                meshed = meshed || BlockRules::ShouldRender(block.Type());
            }
        }
    }
    if (meshed) {
        blockCopy.StoreShell(chunk);
    }
    return quiet;
}

void ChunkRenderer::RunModelLifecycle(Block& block) {
    if (culling.HasModel(block.Type())) {
        block.Spawn3DModel();
        block.Set3DModelLight();
    } else {
        block.Destroy3DModel();
    }
}

template <class Reader>
void ChunkRenderer::BuildBlock(const Reader& reader, BlockType type, int x, int y, int z) {
    if (!BlockRules::ShouldRender(type)) {
        return;
    }
    // Read in the order top, front, left, back, right, bottom.
    NeighbourTypes neighbours;
    neighbours[Index(FaceDirection::Top)] = reader.Type(x, y + 1, z);
    neighbours[Index(FaceDirection::Front)] = reader.Type(x, y, z + 1);
    neighbours[Index(FaceDirection::Left)] = reader.Type(x + 1, y, z);
    neighbours[Index(FaceDirection::Back)] = reader.Type(x, y, z - 1);
    neighbours[Index(FaceDirection::Right)] = reader.Type(x - 1, y, z);
    neighbours[Index(FaceDirection::Bottom)] = reader.Type(x, y - 1, z);
    if (IsFoliage(type)) {
        CreateSprite(
            {reader.Light(x + 1, y, z), reader.Light(x - 1, y, z), reader.Light(x, y + 1, z),
             reader.Light(x, y - 1, z), reader.Light(x, y, z + 1), reader.Light(x, y, z - 1)},
            type, x, y, z);
        return;
    }
    const std::optional<FaceDirection> alwaysDrawn =
        FaceCulling::AlwaysDrawnFace(BlockRules::Volume(type));
    const int row =
        FaceCulling::Row(IsCutoutCube(type), type == BlockType::Glass, type == BlockType::Water);
    for (FaceDirection direction : BuildOrder) {
        if (direction == alwaysDrawn || culling.DrawnToward(row, neighbours[Index(direction)])) {
            const Vector3i& step = _faces[Index(direction)].neighbour;
            CreateCubeFace(reader, direction, neighbours,
                           reader.Light(x + step.x, y + step.y, z + step.z), type, x, y, z);
        }
    }
}

void ChunkRenderer::FillMeshes(Platform::Mesh& renderMesh, Platform::Mesh& collisionMesh) {
    renderMesh.SetVertices(Vertices());
    renderMesh.SetColors(Colors());
    renderMesh.SetSubMeshCount(3);
    for (int list = OpaqueSubMesh; list <= CutoutSubMesh; ++list) {
        renderMesh.SetTriangles(list, Triangles(list));
    }
    renderMesh.SetUVs(0, UVs());
    renderMesh.SetUVs(1, UVs2());

    if (!collisionMesh.SharesVerticesWith(renderMesh)) {
        collisionMesh.ShareVertices(renderMesh);
    }
    collisionMesh.SetSubMeshCount(2);
    collisionMesh.SetTriangles(0, Triangles(OpaqueSubMesh));
    collisionMesh.SetTriangles(1, Triangles(CollisionOnlySubMesh));
}

bool ChunkRenderer::IsFaceRenderable(BlockVolume currentBlockVolume, bool currentBlockIsCutout,
                                     const Block& current, const Block& faceNeighbour,
                                     FaceDirection faceDirection) {
    const int row = FaceCulling::Row(currentBlockIsCutout, current.Type() == BlockType::Glass,
                                     current.Type() == BlockType::Water);
    return FaceCulling::IsFaceRenderable(currentBlockVolume, row, faceNeighbour.Type(),
                                         faceDirection, BlockTypes::Instance());
}

void ChunkRenderer::CreateTopFace(const Block& neighbour, const Block& block, Chunk& chunk, int x,
                                  int y, int z) {
    CreateCubeFace(FaceDirection::Top, neighbour, block, chunk, x, y, z);
}

void ChunkRenderer::CreateBottomFace(const Block& neighbour, const Block& block, Chunk& chunk,
                                     int x, int y, int z) {
    CreateCubeFace(FaceDirection::Bottom, neighbour, block, chunk, x, y, z);
}

void ChunkRenderer::CreateFrontFace(const Block& neighbour, const Block& block, Chunk& chunk, int x,
                                    int y, int z) {
    CreateCubeFace(FaceDirection::Front, neighbour, block, chunk, x, y, z);
}

void ChunkRenderer::CreateBackFace(const Block& neighbour, const Block& block, Chunk& chunk, int x,
                                   int y, int z) {
    CreateCubeFace(FaceDirection::Back, neighbour, block, chunk, x, y, z);
}

void ChunkRenderer::CreateLeftFace(const Block& neighbour, const Block& block, Chunk& chunk, int x,
                                   int y, int z) {
    CreateCubeFace(FaceDirection::Left, neighbour, block, chunk, x, y, z);
}

void ChunkRenderer::CreateRightFace(const Block& neighbour, const Block& block, Chunk& chunk, int x,
                                    int y, int z) {
    CreateCubeFace(FaceDirection::Right, neighbour, block, chunk, x, y, z);
}

// The blocks across the face's edges are read here.
void ChunkRenderer::CreateCubeFace(FaceDirection direction, const Block& neighbour,
                                   const Block& block, Chunk& chunk, int x, int y, int z) {
    const AccessorReader reader{chunk};
    NeighbourTypes neighbours;
    for (FaceDirection side : BuildOrder) {
        const Vector3i& step = _faces[Index(side)].neighbour;
        neighbours[Index(side)] = reader.Type(x + step.x, y + step.y, z + step.z);
    }
    neighbours[Index(direction)] = neighbour.Type();
    CreateCubeFace(reader, direction, neighbours, neighbour.Light(), block.Type(), x, y, z);
}

template <class Reader>
void ChunkRenderer::CreateCubeFace(const Reader& reader, FaceDirection direction,
                                   const NeighbourTypes& neighbours, std::uint8_t neighbourLight,
                                   BlockType type, int x, int y, int z) {
    const FaceGeometry& face = _faces[Index(direction)];
    _border = {};
    Lights lights;
    lights.fill(FlatLight(neighbourLight));
    if (UseSmoothLight(type)) {
        lights = SmoothLights(reader, face, neighbourLight, x, y, z);
    }
    if (_voxelBorder && OpensEdge(neighbours[Index(direction)])) {
        const auto across = face.EdgeNeighbours();
        SetBorder(type, neighbours[Index(across[0])], neighbours[Index(across[1])],
                  neighbours[Index(across[2])], neighbours[Index(across[3])]);
    }
    glm::vec2 tile(0.0f);
    if (const BlockBase* record = RecordOf(BlockTypes::Instance(), type)) {
        switch (direction) {
            case FaceDirection::Top:
                tile = record->TextureTopUV();
                break;
            case FaceDirection::Bottom:
                tile = record->TextureBottomUV();
                break;
            case FaceDirection::Front:
                tile = record->TextureSideUV();
                break;
            default:
                tile = record->TextureUV();
        }
    }
    const Corners& corners = face.ForVolume(BlockRules::Volume(type));
    const glm::vec3 pos(x, y, z);
    CreateFace(SelectSubMesh(type), tile, pos, corners[0], corners[1], corners[2], corners[3],
               lights[0], lights[1], lights[2], lights[3]);
    if (IsCutoutCube(type)) {
        CreateFace(CollisionOnlySubMesh, tile, pos, corners[0], corners[1], corners[2], corners[3],
                   lights[0], lights[1], lights[2], lights[3]);
    }
}

// Each corner sums the four blocks of the neighbour layer that touch it: the face neighbour,
// the blocks beside it toward the corner along u and along v, and the one diagonal to it.
template <class Reader>
ChunkRenderer::Lights ChunkRenderer::SmoothLights(const Reader& reader, const FaceGeometry& face,
                                                  std::uint8_t neighbourLight, int x, int y,
                                                  int z) {
    const Vector3i c = Vector3i(x, y, z) + face.neighbour;
    const Vector3i u = face.u;
    const Vector3i v = face.v;
    const auto light = [&](int du, int dv) -> int {
        return reader.Light(c.x + du * u.x + dv * v.x, c.y + du * u.y + dv * v.y,
                            c.z + du * u.z + dv * v.z);
    };
    const int self = neighbourLight;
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
    const int multiplier = SmoothMultiplier(face.smoothDivisor);
    Lights lights;
    for (int corner = 0; corner < 4; ++corner) {
        lights[corner] = static_cast<std::uint8_t>((sums[corner] * multiplier) >> SmoothShift);
    }
    return lights;
}

std::uint8_t ChunkRenderer::FlatLight(std::uint8_t neighbourLight) {
    if (!_lightAttenuation && neighbourLight == Block::MinLight) {
        return FlatLightOfDarkness;
    }
    return neighbourLight;
}

void ChunkRenderer::CreateSpriteBlock(const Block& top, const Block& front, const Block& left,
                                      const Block& back, const Block& right, const Block& bottom,
                                      const Block& block, Chunk& /*chunk*/, int x, int y, int z) {
    CreateSprite(
        {left.Light(), right.Light(), top.Light(), bottom.Light(), front.Light(), back.Light()},
        block.Type(), x, y, z);
}

void ChunkRenderer::CreateSprite(const std::array<std::uint8_t, 6>& lightNeighbours, BlockType type,
                                 int x, int y, int z) {
    _lightNeighbours = lightNeighbours;
    const std::uint8_t light = GetMaxValue(_lightNeighbours);
    _border = {};
    const glm::vec3 pos(x, y, z);
    const BlockBase* record = RecordOf(BlockTypes::Instance(), type);
    const glm::vec2 tile = record != nullptr ? record->TextureTopUV() : glm::vec2(0.0f);
    const int subMesh = SelectSubMesh(type);
    for (const Corners& quad : VectorDiag) {
        CreateFace(subMesh, tile, pos, quad[0], quad[1], quad[2], quad[3], light, light, light,
                   light);
    }
    for (FaceDirection direction : SpriteCollisionOrder) {
        const Corners& quad = _faces[Index(direction)].full;
        CreateFace(CollisionOnlySubMesh, tile, pos, quad[0], quad[1], quad[2], quad[3], light,
                   light, light, light);
    }
}

void ChunkRenderer::CreateFace(int submesh, glm::vec2 texUV, glm::vec3 pos, glm::vec3 v1,
                               glm::vec3 v2, glm::vec3 v3, glm::vec3 v4, std::uint8_t c1,
                               std::uint8_t c2, std::uint8_t c3, std::uint8_t c4) {
    const std::size_t first = _vertexCount;
    const auto n = static_cast<std::uint32_t>(first);
    _vertexCount += 4;

    glm::vec3* vertices = _vertices.data() + first;
    vertices[0] = pos + v1;
    vertices[1] = pos + v2;
    vertices[2] = pos + v3;
    vertices[3] = pos + v4;

    std::uint32_t* indices = _triangles[submesh].data() + _triangleCounts[submesh];
    _triangleCounts[submesh] += 6;
    indices[0] = n;
    indices[1] = n + 1;
    indices[2] = n + 2;
    indices[3] = n + 2;
    indices[4] = n + 3;
    indices[5] = n;

    Platform::Color32* colors = _colors.data() + first;
    colors[0] = {c1, c1, c1, 0};
    colors[1] = {c2, c2, c2, 0};
    colors[2] = {c3, c3, c3, 0};
    colors[3] = {c4, c4, c4, 0};

    const float nearU = texUV.x + TileInset;
    const float nearV = texUV.y + TileInset;
    const float farU = (texUV.x + TileSize) + -TileInset;
    const float farV = (texUV.y + TileSize) + -TileInset;
    glm::vec2* uvs = _uvs.data() + first;
    uvs[0] = {nearU, nearV};
    uvs[1] = {nearU, farV};
    uvs[2] = {farU, farV};
    uvs[3] = {farU, nearV};

    float left = 0.0f;
    float right = 1.0f;
    float bottom = 0.0f;
    float top = 1.0f;
    if (_voxelBorder) {
        left = _border[2] ? 0.0f : EdgeInset;
        right = _border[3] ? 1.0f : EdgeOutset;
        bottom = _border[1] ? 0.0f : EdgeInset;
        top = _border[0] ? 1.0f : EdgeOutset;
    }
    glm::vec2* edges = _uvs2.data() + first;
    edges[0] = {left, bottom};
    edges[1] = {left, top};
    edges[2] = {right, top};
    edges[3] = {right, bottom};
}

void ChunkRenderer::CalculateUVBorder(const Block& current, const Block& front, const Block& back,
                                      const Block& left, const Block& right) {
    SetBorder(current.Type(), front.Type(), back.Type(), left.Type(), right.Type());
}

void ChunkRenderer::SetBorder(BlockType current, BlockType front, BlockType back, BlockType left,
                              BlockType right) {
    _border = {MarksEdge(current, front), MarksEdge(current, back), MarksEdge(current, left),
               MarksEdge(current, right)};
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

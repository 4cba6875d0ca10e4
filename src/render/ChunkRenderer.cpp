#include "render/ChunkRenderer.h"

#include <algorithm>
#include <memory>

#include "platform/render/Mesh.h"
#include "render/ChunkObject.h"
#include "voxel/Block.h"
#include "voxel/BlockRules.h"
#include "voxel/Chunk.h"
#include "voxel/Vector3i.h"

namespace VoxelEngine {

namespace {

using Corners = std::array<glm::vec3, 4>;

constexpr int ToInt(BlockType type) {
    return static_cast<int>(type);
}

// The order in which a cube's faces are tested and built.
constexpr ChunkRenderer::FaceDirection BuildOrder[] = {
    ChunkRenderer::FaceDirection::Top,   ChunkRenderer::FaceDirection::Front,
    ChunkRenderer::FaceDirection::Left,  ChunkRenderer::FaceDirection::Back,
    ChunkRenderer::FaceDirection::Right, ChunkRenderer::FaceDirection::Bottom,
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

// Atlas tiles are 0.125 wide; coordinates stay 0.001 inside the tile.
constexpr float TileSize = 0.125f;
constexpr float TileInset = 0.001f;
// Edge coordinates of an edge without a flag.
constexpr float EdgeInset = 0.06f;
constexpr float EdgeOutset = 0.94f;

constexpr std::uint8_t FlatLightOfDarkness = 200;

bool IsOpen(BlockType type) {
    return type == BlockType::Air || type == BlockType::Height || type == BlockType::WorldBound;
}

bool IsModelOrFill(BlockType type) {
    return ToInt(type) >= ToInt(BlockType::ModelFill) && ToInt(type) < ToInt(BlockType::Lamp);
}

bool IsFourHalves(BlockType type) {
    return ToInt(type) >= ToInt(BlockType::HalfTopBrick) &&
           ToInt(type) <= ToInt(BlockType::HalfBottomGrayBrick);
}

bool IsFoliage(BlockType type) {
    return BlockRules::IsAsteriskTranslucentBlock(type);
}

// Glass and Bush: drawn into the cutout list, collide through collision-only faces.
bool IsCutoutCube(BlockType type) {
    return BlockRules::IsCutoutCollisionBlock(type);
}

bool MarksEdge(BlockType current, BlockType across) {
    if (across == BlockType::Water || IsModelOrFill(across) || IsOpen(across)) {
        return true;
    }
    return current == BlockType::Glass && across != BlockType::Glass;
}

Block& At(Chunk& chunk, const Vector3i& position) {
    return chunk(position.x, position.y, position.z);
}

template <class T>
void Append(std::vector<T>& list, const T& a, const T& b, const T& c, const T& d) {
    const std::size_t size = list.size();
    list.resize(size + 4);
    T* out = list.data() + size;
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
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
    BuildBlocks(chunk);
    FillMeshes(renderMesh, collisionMesh);
}

void ChunkRenderer::ClearMesh() {
    _vertices.clear();
    _colors.clear();
    for (auto& list : _triangles) {
        list.clear();
    }
    _uvs.clear();
    _uvs2.clear();
}

void ChunkRenderer::Free() {
    ClearMesh();
}

void ChunkRenderer::BuildBlocks(Chunk& chunk) {
    for (int x = 0; x < Chunk::Size; ++x) {
        for (int y = 0; y < Chunk::Size; ++y) {
            for (int z = 0; z < Chunk::Size; ++z) {
                BuildBlock(chunk(x, y, z), chunk, x, y, z);
            }
        }
    }
}

void ChunkRenderer::BuildBlock(Block& block, Chunk& chunk, int x, int y, int z) {
    RunModelLifecycle(block);
    const BlockType type = block.Type();
    if (!BlockRules::ShouldRender(type)) {
        return;
    }
    const Block& top = chunk(x, y + 1, z);
    const Block& front = chunk(x, y, z + 1);
    const Block& left = chunk(x + 1, y, z);
    const Block& back = chunk(x, y, z - 1);
    const Block& right = chunk(x - 1, y, z);
    const Block& bottom = chunk(x, y - 1, z);
    if (IsFoliage(type)) {
        CreateSpriteBlock(top, front, left, back, right, bottom, block, chunk, x, y, z);
        return;
    }
    const BlockVolume volume = BlockRules::Volume(type);
    const bool cutout = IsCutoutCube(type);
    const Block* neighbours[FaceCount] = {&top, &bottom, &front, &back, &left, &right};
    for (FaceDirection direction : BuildOrder) {
        const Block& neighbour = *neighbours[static_cast<int>(direction)];
        if (IsFaceRenderable(volume, cutout, block, neighbour, direction)) {
            CreateCubeFace(direction, neighbour, block, chunk, x, y, z);
        }
    }
}

void ChunkRenderer::RunModelLifecycle(Block& block) {
    if (block.Has3DModel()) {
        block.Spawn3DModel();
        block.Set3DModelLight();
    } else {
        block.Destroy3DModel();
    }
}

void ChunkRenderer::FillMeshes(Platform::Mesh& renderMesh, Platform::Mesh& collisionMesh) {
    renderMesh.SetVertices(_vertices);
    renderMesh.SetColors(_colors);
    renderMesh.SetSubMeshCount(3);
    for (int list = OpaqueSubMesh; list <= CutoutSubMesh; ++list) {
        renderMesh.SetTriangles(list, _triangles[list]);
    }
    renderMesh.SetUVs(0, _uvs);
    renderMesh.SetUVs(1, _uvs2);

    collisionMesh.SetVertices(_vertices);
    collisionMesh.SetSubMeshCount(2);
    collisionMesh.SetTriangles(0, _triangles[OpaqueSubMesh]);
    collisionMesh.SetTriangles(1, _triangles[CollisionOnlySubMesh]);
}

bool ChunkRenderer::IsFaceRenderable(BlockVolume currentBlockVolume, bool currentBlockIsCutout,
                                     const Block& current, const Block& faceNeighbour,
                                     FaceDirection faceDirection) {
    const BlockType neighbour = faceNeighbour.Type();
    if (IsFourHalves(neighbour) || IsModelOrFill(neighbour) || IsOpen(neighbour)) {
        return true;
    }
    if ((currentBlockVolume == BlockVolume::HalfBottom && faceDirection == FaceDirection::Top) ||
        (currentBlockVolume == BlockVolume::HalfTop && faceDirection == FaceDirection::Bottom)) {
        return true;
    }
    if (currentBlockIsCutout ? IsFoliage(neighbour)
                             : IsFoliage(neighbour) || IsCutoutCube(neighbour)) {
        return true;
    }
    if (faceNeighbour.Has3DModel()) {
        return true;
    }
    if (currentBlockIsCutout && current.Type() != BlockType::Glass &&
        neighbour == BlockType::Glass) {
        return true;
    }
    return neighbour == BlockType::Water && current.Type() != BlockType::Water;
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

void ChunkRenderer::CreateCubeFace(FaceDirection direction, const Block& neighbour,
                                   const Block& block, Chunk& chunk, int x, int y, int z) {
    const FaceGeometry& face = _faces[static_cast<int>(direction)];
    _border = {};
    std::array<std::uint8_t, 4> lights;
    lights.fill(FlatLight(neighbour));
    if (UseSmoothLight(block)) {
        lights = SmoothLights(face, neighbour, chunk, x, y, z);
    }
    const Vector3i at(x, y, z);
    if (_voxelBorder && (neighbour.Type() == BlockType::Water || IsOpen(neighbour.Type()))) {
        CalculateUVBorder(block, At(chunk, at + face.v), At(chunk, at - face.v),
                          At(chunk, at - face.u), At(chunk, at + face.u));
    }
    const BlockType type = block.Type();
    const glm::vec2 tile = Tile(direction, block);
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
std::array<std::uint8_t, 4> ChunkRenderer::SmoothLights(const FaceGeometry& face,
                                                        const Block& neighbour, Chunk& chunk, int x,
                                                        int y, int z) {
    const Vector3i centre = Vector3i(x, y, z) + face.neighbour;
    const int self = neighbour.Light();
    // light[a][b] of the block at centre + (a - 1) u + (b - 1) v.
    int light[3][3];
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            const Vector3i offset(face.u.x * (a - 1) + face.v.x * (b - 1),
                                  face.u.y * (a - 1) + face.v.y * (b - 1),
                                  face.u.z * (a - 1) + face.v.z * (b - 1));
            light[a][b] = (a == 1 && b == 1) ? self : At(chunk, centre + offset).Light();
        }
    }
    // Corners v1..v4 at (u, v) = (0, 0), (0, 1), (1, 1), (1, 0).
    constexpr int CornerU[] = {0, 0, 2, 2};
    constexpr int CornerV[] = {0, 2, 2, 0};
    std::array<std::uint8_t, 4> lights;
    for (int corner = 0; corner < 4; ++corner) {
        const int a = CornerU[corner];
        const int b = CornerV[corner];
        const int sum = self + light[a][1] + light[1][b] + light[a][b];
        lights[corner] = static_cast<std::uint8_t>(sum / face.smoothDivisor);
    }
    return lights;
}

std::uint8_t ChunkRenderer::FlatLight(const Block& neighbour) {
    const std::uint8_t light = neighbour.Light();
    if (!_lightAttenuation && light == Block::MinLight) {
        return FlatLightOfDarkness;
    }
    return light;
}

glm::vec2 ChunkRenderer::Tile(FaceDirection direction, const Block& block) {
    switch (direction) {
        case FaceDirection::Top:
            return block.TextureTopUV();
        case FaceDirection::Bottom:
            return block.TextureBottomUV();
        case FaceDirection::Front:
            return block.TextureSideUV();
        default:
            return block.TextureUV();
    }
}

void ChunkRenderer::CreateSpriteBlock(const Block& top, const Block& front, const Block& left,
                                      const Block& back, const Block& right, const Block& bottom,
                                      const Block& block, Chunk& /*chunk*/, int x, int y, int z) {
    _lightNeighbours = {left.Light(),   right.Light(), top.Light(),
                        bottom.Light(), front.Light(), back.Light()};
    const std::uint8_t light = GetMaxValue(_lightNeighbours);
    _border = {};
    const glm::vec3 pos(x, y, z);
    const glm::vec2 tile = block.TextureTopUV();
    const int subMesh = SelectSubMesh(block.Type());
    for (const Corners& quad : VectorDiag) {
        CreateFace(subMesh, tile, pos, quad[0], quad[1], quad[2], quad[3], light, light, light,
                   light);
    }
    CreateSpriteCollisionCube(tile, pos, light);
}

void ChunkRenderer::CreateSpriteCollisionCube(glm::vec2 tile, glm::vec3 pos, std::uint8_t light) {
    constexpr FaceDirection Order[] = {FaceDirection::Top,   FaceDirection::Bottom,
                                       FaceDirection::Left,  FaceDirection::Right,
                                       FaceDirection::Front, FaceDirection::Back};
    for (FaceDirection direction : Order) {
        const Corners& quad = _faces[static_cast<int>(direction)].full;
        CreateFace(CollisionOnlySubMesh, tile, pos, quad[0], quad[1], quad[2], quad[3], light,
                   light, light, light);
    }
}

void ChunkRenderer::CreateFace(int submesh, glm::vec2 texUV, glm::vec3 pos, glm::vec3 v1,
                               glm::vec3 v2, glm::vec3 v3, glm::vec3 v4, std::uint8_t c1,
                               std::uint8_t c2, std::uint8_t c3, std::uint8_t c4) {
    const auto n = static_cast<std::uint32_t>(_vertices.size());
    Append(_vertices, pos + v1, pos + v2, pos + v3, pos + v4);

    std::vector<std::uint32_t>& indices = _triangles[submesh];
    const std::size_t size = indices.size();
    indices.resize(size + 6);
    std::uint32_t* out = indices.data() + size;
    out[0] = n;
    out[1] = n + 1;
    out[2] = n + 2;
    out[3] = n + 2;
    out[4] = n + 3;
    out[5] = n;

    Append(_colors, Platform::Color32{c1, c1, c1, 0}, Platform::Color32{c2, c2, c2, 0},
           Platform::Color32{c3, c3, c3, 0}, Platform::Color32{c4, c4, c4, 0});

    const float nearU = texUV.x + TileInset;
    const float nearV = texUV.y + TileInset;
    const float farU = (texUV.x + TileSize) + -TileInset;
    const float farV = (texUV.y + TileSize) + -TileInset;
    Append(_uvs, glm::vec2(nearU, nearV), glm::vec2(nearU, farV), glm::vec2(farU, farV),
           glm::vec2(farU, nearV));

    if (!_voxelBorder) {
        Append(_uvs2, glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0));
        return;
    }
    const float left = _border[2] ? 0.0f : EdgeInset;
    const float right = _border[3] ? 1.0f : EdgeOutset;
    const float bottom = _border[1] ? 0.0f : EdgeInset;
    const float top = _border[0] ? 1.0f : EdgeOutset;
    Append(_uvs2, glm::vec2(left, bottom), glm::vec2(left, top), glm::vec2(right, top),
           glm::vec2(right, bottom));
}

void ChunkRenderer::CalculateUVBorder(const Block& current, const Block& front, const Block& back,
                                      const Block& left, const Block& right) {
    const BlockType type = current.Type();
    _border = {MarksEdge(type, front.Type()), MarksEdge(type, back.Type()),
               MarksEdge(type, left.Type()), MarksEdge(type, right.Type())};
}

bool ChunkRenderer::UseSmoothLight(const Block& block) {
    const BlockType type = block.Type();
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

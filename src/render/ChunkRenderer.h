#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "platform/render/Color32.h"
#include "render/BlockLighting.h"
#include "voxel/BlockType.h"
#include "voxel/BlockVolume.h"
#include "voxel/Chunk.h"

namespace Platform {
class Mesh;
}

namespace VoxelEngine {

class ChunkObject;

// Turns the blocks of one chunk into a render mesh (submeshes opaque, water, cutout) and a
// collision mesh (opaque, collision-only faces) over one shared vertex list. Cubes get up to six
// faces, culled against their neighbours; foliage gets an asterisk of six quads. Every vertex
// carries the block light around it (flat or smoothed), one tile of the 8 x 8 atlas and, in the
// second channel, edge coordinates for outlines. Positions are in chunk-local block units.
// The scratch lists are process-wide and reused: one build at a time, main thread only, never
// nested. The light updates of the blocks are reached here too (ChunkRenderer::UpdateHeightMap).
class ChunkRenderer : public BlockLighting {
public:
    enum class FaceDirection { Top = 0, Bottom = 1, Front = 2, Back = 3, Left = 4, Right = 5 };
    static constexpr int FaceCount = 6;

    // Index lists of a build, by submesh number.
    static constexpr int OpaqueSubMesh = 0;
    static constexpr int WaterSubMesh = 1;
    static constexpr int CutoutSubMesh = 2;
    static constexpr int CollisionOnlySubMesh = 3;
    static constexpr int IndexListCount = 4;

    // Per-vertex light smoothed over the four blocks at each corner, instead of one per face.
    static void SetSmoothLight(bool on) { _smoothLight = on; }
    static bool SmoothLight() { return _smoothLight; }
    // Edge flags go into the second texture channel.
    static void SetVoxelBorder(bool on) { _voxelBorder = on; }
    static bool VoxelBorder() { return _voxelBorder; }
    // While off (the default), a flat-lit face toward the darkest light 51 is drawn at 200.
    static void SetLightAttenuation(bool on) { _lightAttenuation = on; }
    static bool LightAttenuation() { return _lightAttenuation; }

    // Rebuilds both meshes of the chunk into the chunk object's meshes, made (dynamic) on its
    // first build.
    static void Render(Chunk& chunk, ChunkObject& chunkObject);
    // The same build into the given meshes: the render mesh gets 3 submeshes, the collision
    // mesh 2 (index lists 0 and 3) over the same vertices.
    static void Render(Chunk& chunk, Platform::Mesh& renderMesh, Platform::Mesh& collisionMesh);
    // Empties the scratch lists; their storage stays for the next build.
    static void ClearMesh();
    // ClearMesh and ClearLightBlocks; the end of a world session calls it.
    static void Free();

    // What the last build left in the scratch lists.
    static std::span<const glm::vec3> Vertices() { return {_vertices.data(), _vertexCount}; }
    static std::span<const Platform::Color32> Colors() { return {_colors.data(), _vertexCount}; }
    static std::span<const glm::vec2> UVs() { return {_uvs.data(), _vertexCount}; }
    static std::span<const glm::vec2> UVs2() { return {_uvs2.data(), _vertexCount}; }
    static std::span<const std::uint32_t> Triangles(int list) {
        return {_triangles[list].data(), _triangleCounts[list]};
    }

    // The steps of a build. x, y, z are the block's local coordinates in `chunk`.
    static bool IsFaceRenderable(BlockVolume currentBlockVolume, bool currentBlockIsCutout,
                                 const Block& current, const Block& faceNeighbour,
                                 FaceDirection faceDirection);
    static void CreateTopFace(const Block& neighbour, const Block& block, Chunk& chunk, int x,
                              int y, int z);
    static void CreateBottomFace(const Block& neighbour, const Block& block, Chunk& chunk, int x,
                                 int y, int z);
    static void CreateFrontFace(const Block& neighbour, const Block& block, Chunk& chunk, int x,
                                int y, int z);
    static void CreateBackFace(const Block& neighbour, const Block& block, Chunk& chunk, int x,
                               int y, int z);
    static void CreateLeftFace(const Block& neighbour, const Block& block, Chunk& chunk, int x,
                               int y, int z);
    static void CreateRightFace(const Block& neighbour, const Block& block, Chunk& chunk, int x,
                                int y, int z);
    // Never culled: six asterisk quads and six collision-only cube faces.
    static void CreateSpriteBlock(const Block& top, const Block& front, const Block& left,
                                  const Block& back, const Block& right, const Block& bottom,
                                  const Block& block, Chunk& chunk, int x, int y, int z);
    // One quad: four vertices at pos + v1..v4, two triangles into index list `submesh`, lights
    // c1..c4, the atlas tile (its lower-left corner) and the edge coordinates of the current
    // edge flags.
    static void CreateFace(int submesh, glm::vec2 texUV, glm::vec3 pos, glm::vec3 v1, glm::vec3 v2,
                           glm::vec3 v3, glm::vec3 v4, std::uint8_t c1, std::uint8_t c2,
                           std::uint8_t c3, std::uint8_t c4);
    // Sets the edge flags from the blocks across the face's edges where v = 1, v = 0, u = 0 and
    // u = 1.
    static void CalculateUVBorder(const Block& current, const Block& front, const Block& back,
                                  const Block& left, const Block& right);
    static bool UseSmoothLight(const Block& block);
    static int SelectSubMesh(BlockType blockType);
    // The largest byte, 0 for none.
    static std::uint8_t GetMaxValue(std::span<const std::uint8_t> bytes);

    // The edge flags in the order front, back, left, right.
    static const std::array<bool, 4>& Border() { return _border; }

private:
    struct FaceGeometry;

    static constexpr glm::vec3 _vector000{0, 0, 0};
    static constexpr glm::vec3 _vector100{1, 0, 0};
    static constexpr glm::vec3 _vector010{0, 1, 0};
    static constexpr glm::vec3 _vector001{0, 0, 1};
    static constexpr glm::vec3 _vector110{1, 1, 0};
    static constexpr glm::vec3 _vector101{1, 0, 1};
    static constexpr glm::vec3 _vector011{0, 1, 1};
    static constexpr glm::vec3 _vector111{1, 1, 1};
    static constexpr glm::vec3 _vector050{0, 0.5f, 0};
    static constexpr glm::vec3 _vector051{0, 0.5f, 1};
    static constexpr glm::vec3 _vector150{1, 0.5f, 0};
    static constexpr glm::vec3 _vector151{1, 0.5f, 1};

    // The most one chunk can give: twelve quads a block (a cutout cube or a sprite), six
    // quads a block in any one index list.
    static constexpr std::size_t MaxVertices = std::size_t{Chunk::BlockCount} * 12 * 4;
    static constexpr std::size_t MaxIndicesPerList = std::size_t{Chunk::BlockCount} * 6 * 6;

    using NeighbourTypes = std::array<BlockType, FaceCount>;
    using Lights = std::array<std::uint8_t, 4>;

    static void BuildBlocks(Chunk& chunk);
    static int RunQuietLifecycles(Chunk& chunk);
    static void RunModelLifecycle(Block& block);
    template <class Reader>
    static void BuildBlock(const Reader& reader, BlockType type, int x, int y, int z);
    static void CreateCubeFace(FaceDirection direction, const Block& neighbour, const Block& block,
                               Chunk& chunk, int x, int y, int z);
    template <class Reader>
    static void CreateCubeFace(const Reader& reader, FaceDirection direction,
                               const NeighbourTypes& neighbours, std::uint8_t neighbourLight,
                               BlockType type, int x, int y, int z);
    template <class Reader>
    static Lights SmoothLights(const Reader& reader, const FaceGeometry& face,
                               std::uint8_t neighbourLight, int x, int y, int z);
    static void CreateSprite(const std::array<std::uint8_t, 6>& lightNeighbours, BlockType type,
                             int x, int y, int z);
    static void SetBorder(BlockType current, BlockType front, BlockType back, BlockType left,
                          BlockType right);
    static bool UseSmoothLight(BlockType type);
    static std::uint8_t FlatLight(std::uint8_t neighbourLight);
    static void FillMeshes(Platform::Mesh& renderMesh, Platform::Mesh& collisionMesh);
    static void ReserveScratch();

    static const FaceGeometry _faces[FaceCount];

    static inline bool _smoothLight = false;
    static inline bool _voxelBorder = false;
    static inline bool _lightAttenuation = false;

    // Sized once to the maxima; the counts say how much of each the last build filled.
    static inline std::vector<glm::vec3> _vertices;
    static inline std::vector<Platform::Color32> _colors;
    static inline std::array<std::vector<std::uint32_t>, IndexListCount> _triangles;
    static inline std::vector<glm::vec2> _uvs;
    static inline std::vector<glm::vec2> _uvs2;
    static inline std::size_t _vertexCount = 0;
    static inline std::array<std::size_t, IndexListCount> _triangleCounts{};
    static inline std::array<bool, 4> _border{};
    static inline std::array<std::uint8_t, 6> _lightNeighbours{};
};

}  // namespace VoxelEngine

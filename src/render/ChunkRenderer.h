#pragma once

#include <cstdint>
#include <span>

#include "render/BlockLighting.h"
#include "render/QuadCounts.h"
#include "voxel/BlockType.h"
#include "voxel/BlockVolume.h"
#include "voxel/Chunk.h"

namespace Platform {
class Mesh;
}

namespace VoxelEngine {

class ChunkObject;

// Turns the blocks of one chunk into a render mesh (submeshes opaque, water, cutout) and a
// collision mesh (opaque, collision-only faces), one 16-byte record a quad. Cubes get up to six
// faces, culled against their neighbours; foliage gets an asterisk of six quads. Every vertex
// carries the block light around it (flat or smoothed), one tile of the 8 x 8 atlas and, in the
// second channel, edge coordinates for outlines. Positions are in chunk-local block units.
// A build decides each block's faces and writes their quads straight into the meshes' lists in
// one pass: one build at a time, main thread only, never nested. The light updates of the blocks
// are reached here too (ChunkRenderer::UpdateHeightMap).
class ChunkRenderer : public BlockLighting {
public:
    enum class FaceDirection { Top = 0, Bottom = 1, Front = 2, Back = 3, Left = 4, Right = 5 };
    static constexpr int FaceCount = 6;

    // Index lists of a build, by submesh number.
    static constexpr int OpaqueSubMesh = 0;
    static constexpr int WaterSubMesh = 1;
    static constexpr int CutoutSubMesh = 2;
    static constexpr int CollisionOnlySubMesh = 3;
    static constexpr int IndexListCount = QuadCounts::ListCount;
    static constexpr int RenderSubMeshCount = 3;
    static constexpr int CollisionSubMeshCount = 2;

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
    // The same build into the given meshes, as quad meshes of chunk quads (ChunkQuadFormat; the
    // vertex and index lists they stand for: ChunkMeshLists): the render mesh gets 3 submeshes,
    // the collision mesh 2 (lists 0 and 3), list 0 shared.
    static void Render(Chunk& chunk, Platform::Mesh& renderMesh, Platform::Mesh& collisionMesh);
    // Forgets the last build's quad counts; the scratch storage stays for the next build.
    static void ClearMesh();
    // ClearMesh and ClearLightBlocks; the end of a world session calls it.
    static void Free();

    // The quads the last build wrote into each index list.
    static const QuadCounts& Counts() { return _counts; }

    // The culling rules: the face of `current` toward `faceNeighbour` is drawn.
    static bool IsFaceRenderable(BlockVolume currentBlockVolume, bool currentBlockIsCutout,
                                 const Block& current, const Block& faceNeighbour,
                                 FaceDirection faceDirection);
    static bool UseSmoothLight(const Block& block);
    static int SelectSubMesh(BlockType blockType);
    // The largest byte, 0 for none.
    static std::uint8_t GetMaxValue(std::span<const std::uint8_t> bytes);

private:
    static void PrefetchNext(Chunk& chunk);
    static void BuildBlocks(Chunk& chunk, Platform::Mesh& renderMesh,
                            Platform::Mesh& collisionMesh);
    static bool UseSmoothLight(BlockType type);

    static inline bool _smoothLight = false;
    static inline bool _voxelBorder = false;
    static inline bool _lightAttenuation = false;

    static inline QuadCounts _counts;
};

}  // namespace VoxelEngine

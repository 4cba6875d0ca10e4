#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/QuadFormat.h"
#include "render/QuadCounts.h"
#include "render/QuadWriter.h"

namespace Platform {
class Mesh;
}

namespace VoxelEngine {

// Where the quads of a chunk build go: four lists of chunk quads, the render mesh's submeshes 0,
// 1, 2 and the collision mesh's submesh 1; the collision mesh's submesh 0 shares list 0. A build
// writes straight into the meshes' own lists as far as their capacity reaches; once a list would
// outgrow it, what was written moves to staging lists that hold the most one chunk can give, and
// Finish copies them back. A mesh rebuilt with no more quads than it once held allocates nothing.
class ChunkMeshWriter {
public:
    static constexpr int ListCount = QuadCounts::ListCount;
    static constexpr int CollisionOnlyList = 3;
    // A block gives at most twelve quads.
    static constexpr unsigned MaxQuadsPerBlock = 12;

    // The write position and the end of each list.
    struct Destination {
        QuadWriter writer;
        QuadWriter::Lists lists{};
        QuadWriter::Lists ends{};

        // There is room for the six faces of a cube in list `list`: one test that most blocks
        // pass, far from the lists' ends.
        bool HasRoomForCube(int list) const { return ends[list] - lists[list] >= 6; }
        // There is room for `quads` quads in list `list` (and as many collision-only copies in
        // list 3, when `copied`).
        bool HasRoom(int list, unsigned quads, bool copied) const {
            const std::ptrdiff_t count = quads;
            return ends[list] - lists[list] >= count &&
                   (!copied || ends[CollisionOnlyList] - lists[CollisionOnlyList] >= count);
        }
    };

    // Makes both meshes quad meshes of chunk quads, sets up their submeshes and sharing and
    // starts at the beginning of their lists.
    Destination Begin(Platform::Mesh& renderMesh, Platform::Mesh& collisionMesh);
    // Moves everything written so far to the staging lists and gives where to go on there.
    Destination Spill(const Destination& at);
    // Sizes both meshes' lists to what was written, copying it in when staged.
    QuadCounts Finish(const Destination& at);

private:
    QuadCounts CountsAt(const Destination& at) const;
    std::array<std::span<Platform::MeshQuad>, ListCount> Resize(const QuadCounts& counts);

    Platform::Mesh* _renderMesh = nullptr;
    Platform::Mesh* _collisionMesh = nullptr;
    bool _staged = false;
    // Where each list began: in the mesh, or in the staging lists once spilled.
    QuadWriter::Lists _starts{};
    std::array<std::vector<Platform::MeshQuad>, ListCount> _staging;
};

}  // namespace VoxelEngine

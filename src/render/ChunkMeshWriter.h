#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/Color32.h"
#include "render/QuadCounts.h"
#include "render/QuadWriter.h"

namespace Platform {
class Mesh;
}

namespace VoxelEngine {

// Where the quads of a chunk build go: one vertex list in build order, shared by the render
// mesh (submeshes from index lists 0, 1, 2) and the collision mesh (index lists 0 and 3), which
// also share index list 0. A build writes straight into the meshes' own lists as far as their
// capacity reaches; once a list would outgrow it, what was written moves to staging lists that
// hold the most one chunk can give, and Finish copies them back. A mesh rebuilt with no more
// quads than it once held allocates nothing.
class ChunkMeshWriter {
public:
    static constexpr int ListCount = QuadCounts::ListCount;
    static constexpr int CollisionOnlyList = 3;
    // A block gives at most twelve quads.
    static constexpr unsigned MaxQuadsPerBlock = 12;

    // The write position and the end of each list.
    struct Destination {
        QuadWriter writer;
        QuadWriter::IndexTargets indices{};
        std::uint32_t vertexEnd = 0;
        QuadWriter::IndexTargets indexEnds{};

        // There is room for the six faces of a cube in index list `list`: one test that most
        // blocks pass, far from the lists' ends.
        bool HasRoomForCube(int list) const {
            constexpr unsigned faces = 6;
            return writer.VertexCount() + 4 * faces <= vertexEnd &&
                   indexEnds[list] - indices[list] >= faces * QuadWriter::IndicesPerQuad;
        }
        // There is room for `quads` quads in index list `list` (and as many collision-only
        // copies in list 3, when `copied`).
        bool HasRoom(int list, unsigned quads, bool copied) const {
            const unsigned all = copied ? 2 * quads : quads;
            const std::ptrdiff_t indices = quads * QuadWriter::IndicesPerQuad;
            return writer.VertexCount() + 4 * all <= vertexEnd &&
                   indexEnds[list] - this->indices[list] >= indices &&
                   (!copied ||
                    indexEnds[CollisionOnlyList] - this->indices[CollisionOnlyList] >= indices);
        }
    };

    // Sets up both meshes' submeshes and sharing and starts at the beginning of their lists.
    Destination Begin(Platform::Mesh& renderMesh, Platform::Mesh& collisionMesh);
    // Moves everything written so far to the staging lists and gives where to go on there.
    Destination Spill(const Destination& at);
    // Sizes both meshes' lists to what was written, copying it in when staged.
    QuadCounts Finish(const Destination& at);

private:
    struct Staging {
        std::vector<glm::vec3> positions;
        std::vector<Platform::Color32> colors;
        std::vector<glm::vec2> uvs;
        std::vector<glm::vec2> edges;
        std::array<std::vector<std::uint32_t>, ListCount> indices;
    };

    QuadCounts CountsAt(const Destination& at) const;
    void Resize(const QuadCounts& counts);
    void CopyStaged(const QuadCounts& counts);

    Platform::Mesh* _renderMesh = nullptr;
    Platform::Mesh* _collisionMesh = nullptr;
    bool _staged = false;
    // Where each index list began: in the mesh, or in the staging lists once spilled.
    QuadWriter::IndexTargets _indexStarts{};
    Staging _staging;
};

}  // namespace VoxelEngine

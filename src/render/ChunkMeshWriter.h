#pragma once

#include "render/QuadList.h"

namespace Platform {
class Mesh;
}

namespace VoxelEngine {

// Writes the quads of a chunk build straight into the meshes' own storage: one vertex list in
// quad order, shared by the render mesh (submeshes from index lists 0, 1, 2) and the collision
// mesh (index lists 0 and 3), which also share index list 0. A mesh rewritten with no more quads
// than before allocates nothing.
class ChunkMeshWriter {
public:
    static void Write(const QuadList& quads, Platform::Mesh& renderMesh,
                      Platform::Mesh& collisionMesh);
};

}  // namespace VoxelEngine

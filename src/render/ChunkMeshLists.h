#pragma once

namespace Platform {
class Mesh;
}

namespace VoxelEngine {

// The vertex and index lists a chunk build's quad meshes stand for, as plain meshes: four
// vertices a quad in build order (positions, colours, atlas coordinates, edge coordinates in
// the second channel), the render mesh's three submeshes and the collision mesh's two as
// index lists into them, the vertices shared and the first index list too. For reading and
// comparing meshes; the game draws and collides with the quads themselves.
class ChunkMeshLists {
public:
    static void Expand(const Platform::Mesh& renderQuads, const Platform::Mesh& collisionQuads,
                       Platform::Mesh& render, Platform::Mesh& collision);
};

}  // namespace VoxelEngine

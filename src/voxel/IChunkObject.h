#pragma once

namespace VoxelEngine {

class Chunk;

// What the grid needs of the scene component that shows one chunk.
class IChunkObject {
public:
    virtual ~IChunkObject() = default;

    // The chunk rebuilds its meshes in the after-update pass of the next frame; marking an
    // already dirty object again changes nothing.
    virtual void SetDirty() = 0;
    // Clears the render and collision meshes and rebuilds them from the chunk now.
    virtual void RebuildMesh(Chunk& chunk) = 0;
    // The back-link, set when the chunk takes this object.
    virtual void SetChunk(Chunk* chunk) = 0;
};

}  // namespace VoxelEngine

#pragma once

#include "render/ChunkMeshWriter.h"

namespace VoxelEngine {

class AtlasTiles;
class ChunkBlockCopy;
class FaceCulling;

// Decides and writes the quads of a chunk's blocks from its block copy in one pass: the faces
// each cube draws with their vertex lights (flat or smoothed), atlas tiles and edge
// coordinates, and each foliage block's asterisk and collision cube. The quads go to a
// destination of the writer, which spills to staging when a list runs out of room.
class ChunkMeshBuilder {
public:
    struct Settings {
        bool smoothLight = false;
        bool voxelBorder = false;
        bool lightAttenuation = false;
    };

    ChunkMeshBuilder(const ChunkBlockCopy& copy, AtlasTiles& tiles, FaceCulling& culling,
                     ChunkMeshWriter& writer, Settings settings);

    // The copy's occupied blocks (ChunkBlockCopy::Occupied) in build order; stops before the
    // first whose type has a model and gives its number (x * 64 + y * 8 + z), or -1 after the
    // last.
    int BuildOccupied(ChunkMeshWriter::Destination& destination) const;
    // Block (x, y, z) of the copy, whatever its type.
    void BuildBlock(ChunkMeshWriter::Destination& destination, int x, int y, int z) const;

private:
    int Mode() const;

    const ChunkBlockCopy& _copy;
    AtlasTiles& _tiles;
    FaceCulling& _culling;
    ChunkMeshWriter& _writer;
    Settings _settings;
};

}  // namespace VoxelEngine

#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "voxel/Chunk.h"
#include "voxel/IChunkObject.h"

namespace VoxelEngine {

// Writes what the grid asks of it into a shared list: "dirty 1 2 0", "rebuild 1 2 0",
// "link 1 2 0", named after the chunk index it stands for.
class RecordingChunkObject : public IChunkObject {
public:
    RecordingChunkObject(std::vector<std::string>& events, int cx, int cy, int cz)
        : _events(events), _name(fmt::format("{} {} {}", cx, cy, cz)) {}

    void SetDirty() override { _events.push_back("dirty " + _name); }
    void RebuildMesh(Chunk& chunk) override {
        _events.push_back(
            fmt::format("rebuild {} from {} {} {}", _name, chunk.Wx(), chunk.Wy(), chunk.Wz()));
    }
    void SetChunk(Chunk* chunk) override {
        linked = chunk;
        _events.push_back("link " + _name);
    }

    Chunk* linked = nullptr;

private:
    std::vector<std::string>& _events;
    std::string _name;
};

}  // namespace VoxelEngine

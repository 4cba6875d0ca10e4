#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "render/BlockLighting.h"
#include "voxel/Block.h"
#include "voxel/RecordingChunkObject.h"
#include "voxel/World.h"
#include "voxel/WorldFileFormat.h"

namespace VoxelEngine {

// What a cell should hold after a light update.
struct Cell {
    BlockType type;
    int light;
};

// A world of 2 x 2 x 2 chunks (16 blocks on every axis) filled through World::Set, with checks
// over every cell. Forgets the light sources when it goes.
class LightingWorld {
public:
    static constexpr int Size = 16;

    LightingWorld() = default;
    ~LightingWorld() { BlockLighting::ClearLightBlocks(); }

    World& Get() { return _world; }
    Block& operator()(int x, int y, int z) { return _world(x, y, z); }
    Block& operator()(const Vector3i& p) { return _world(p); }

    // Every cell of the inclusive box; light < 0 keeps the constructor's light.
    void Fill(BlockType type, Vector3i from, Vector3i to, int light = -1) {
        for (int x = from.x; x <= to.x; ++x) {
            for (int y = from.y; y <= to.y; ++y) {
                for (int z = from.z; z <= to.z; ++z) {
                    Put(type, {x, y, z}, light);
                }
            }
        }
    }
    void FillAll(BlockType type, int light = -1) {
        Fill(type, {0, 0, 0}, {Size - 1, Size - 1, Size - 1}, light);
    }
    void Put(BlockType type, Vector3i p, int light = -1) {
        Block block(type, p.x, p.y, p.z);
        if (light >= 0) {
            block.SetLight(light);
        }
        _world.Set(p, block);
    }

    // Replaces the world box and its bytes by a world file's; the grid stays 16 x 16 x 16.
    void Load(const WorldFileHeader& header, const std::vector<std::uint8_t>& bytes) {
        const auto encoded = WorldFileFormat::EncodeHeader(header);
        std::string file(encoded.begin(), encoded.end());
        file.append(bytes.begin(), bytes.end());
        std::istringstream stream(file);
        _world.LoadFromStream(stream);
    }

    std::uint8_t TypeByte(int x, int y, int z) const {
        return _world.WorldInBytes()[Index(x, y, z)];
    }
    std::uint8_t LightByte(int x, int y, int z) const {
        return _world.WorldInBytes()[Index(x, y, z) + 1];
    }

    // Every cell against `expected`, blocks and world bytes alike; the first mismatches, or "".
    std::string Mismatches(const std::function<Cell(int x, int y, int z)>& expected) {
        std::string report;
        int count = 0;
        ForEachCell([&](int x, int y, int z) {
            const Cell cell = expected(x, y, z);
            const Block& block = _world(x, y, z);
            const bool same = block.Type() == cell.type && block.Light() == cell.light &&
                              TypeByte(x, y, z) == static_cast<std::uint8_t>(cell.type) &&
                              LightByte(x, y, z) == cell.light;
            if (!same && ++count <= 8) {
                report += fmt::format("({} {} {}): block {} {}, bytes {} {}, expected {} {}\n", x,
                                      y, z, block.ByteType(), block.Light(), TypeByte(x, y, z),
                                      LightByte(x, y, z), static_cast<int>(cell.type), cell.light);
            }
        });
        if (count > 8) {
            report += fmt::format("... {} cells in all\n", count);
        }
        return report;
    }

    int VisitedCount() {
        int count = 0;
        ForEachCell([&](int x, int y, int z) { count += _world(x, y, z).visited ? 1 : 0; });
        return count;
    }

    // Gives every chunk a recording object; the events read "dirty cx cy cz".
    std::vector<std::string>& RecordChunkEvents() {
        for (int cx = 0; cx < 2; ++cx) {
            for (int cy = 0; cy < 2; ++cy) {
                for (int cz = 0; cz < 2; ++cz) {
                    _objects.push_back(std::make_unique<RecordingChunkObject>(_events, cx, cy, cz));
                    _world.ChunkAt(cx, cy, cz).SetChunkObject(_objects.back().get());
                }
            }
        }
        _events.clear();
        return _events;
    }

private:
    std::size_t Index(int x, int y, int z) const {
        const std::size_t sizeX = _world.WorldVisibleSizeX();
        const std::size_t sizeY = _world.WorldVisibleSizeY();
        return 2 * (x + sizeX * (y + sizeY * static_cast<std::size_t>(z)));
    }
    // The cells of both the grid and the world box.
    template <typename F>
    void ForEachCell(F&& visit) const {
        const int sizeX = std::min(Size, _world.WorldVisibleSizeX());
        const int sizeY = std::min(Size, _world.WorldVisibleSizeY());
        const int sizeZ = std::min(Size, _world.WorldVisibleSizeZ());
        for (int x = 0; x < sizeX; ++x) {
            for (int y = 0; y < sizeY; ++y) {
                for (int z = 0; z < sizeZ; ++z) {
                    visit(x, y, z);
                }
            }
        }
    }

    // The world goes first: its chunks point at the recording objects.
    std::vector<std::string> _events;
    std::vector<std::unique_ptr<RecordingChunkObject>> _objects;
    World _world{"", "", 2, 2, 2};
};

}  // namespace VoxelEngine

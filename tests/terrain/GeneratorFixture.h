#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "voxel/BlockType.h"
#include "voxel/World.h"

namespace VoxelEngine::Testing {

// A block expected at a height of a column: its type and light.
struct Expected {
    BlockType type;
    int light;
};

inline constexpr Expected LitAir = {BlockType::Air, 255};

// Expected blocks from y = 0 up; past the list, lit air.
inline void ExpectColumn(World& world, int x, int z, const std::vector<Expected>& column) {
    for (int y = 0; y < world.WorldVisibleSizeY(); ++y) {
        SCOPED_TRACE(testing::Message() << "y = " << y);
        const Expected expected = y < static_cast<int>(column.size()) ? column[y] : LitAir;
        const Block& block = world(x, y, z);
        EXPECT_EQ(BlockTypeName(block.Type()), BlockTypeName(expected.type));
        EXPECT_EQ(block.Light(), expected.light);
    }
}

// An engine with one object that carries the generator under test.
template <class Generator>
struct GeneratorFixture {
    Platform::Engine engine;
    Generator& generator = engine.CreateObject("generator").AddComponent<Generator>();

    // Runs the task to its end frame by frame; returns the frames it waited.
    int RunToEnd(Platform::Task task) {
        Platform::TaskHandle handle = generator.StartTask(std::move(task));
        int frames = 0;
        while (handle.IsRunning()) {
            engine.RunFrame(1.0f / 60);
            ++frames;
        }
        return frames;
    }
};

}  // namespace VoxelEngine::Testing

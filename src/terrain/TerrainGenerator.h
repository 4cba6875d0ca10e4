#pragma once

#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "terrain/SimplexNoise3D.h"
#include "terrain/VoxelProp.h"
#include "voxel/BlockType.h"
#include "voxel/World.h"

namespace VoxelEngine {

struct ColumnBuffers;

// What a column rule writes at one cell.
struct TerrainCell {
    BlockType type;
    bool fullLight = false;  // then its light is set to 255
    bool tree = false;       // a grass cell offered to the tree prop
};

// Base of the terrain generators: fills an empty world block by block from a seed, as a task
// that waits one frame after every fifth slab of x (x = 0, 5, 10, ...), then draws the props
// (trees) collected on the way. A generator can fill several worlds one after the other, never
// two at once.
class TerrainGenerator : public Platform::Component {
public:
    using PropMap = std::map<VoxelProp::PropType, std::unique_ptr<VoxelProp>>;

    TerrainGenerator();
    ~TerrainGenerator() override;

    const std::string& Seed() const { return _seed; }
    void SetSeed(std::string seed) { _seed = std::move(seed); }
    int DirtHeight() const { return _dirtHeight; }
    void SetDirtHeight(int height) { _dirtHeight = height; }
    int WaterHeight() const { return _waterHeight; }
    void SetWaterHeight(int height) { _waterHeight = height; }
    bool CreateProps() const { return _createProps; }
    void SetCreateProps(bool create) { _createProps = create; }

    // Fills every block of the world; the base waits one frame and does nothing.
    virtual Platform::Task CreateWorldFromSeed(World& world);
    // Writes the one block at (x, y, z) of a column whose surface is surfaceHeight; the base
    // writes nothing.
    virtual void CreateColumn(World& world, int x, int y, int z, int surfaceHeight);
    // Draws the props of the last generation, one frame per kind.
    Platform::Task DrawProps(World& world);

    // The props of the last generation; absent before one and for generators without props.
    const std::optional<PropMap>& VoxelProps() const { return _voxelProps; }
    // Called after each slab of x with the slabs done and their count.
    void SetSlabListener(std::function<void(int done, int count)> listener) {
        _slabListener = std::move(listener);
    }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    // Rounds to the nearest integer, halves to the even one.
    static int RoundHeight(float height) {
        const float below = std::floor(height);
        const float fraction = height - below;
        const int result = static_cast<int>(below);
        return fraction > 0.5f || (fraction == 0.5f && result % 2 != 0) ? result + 1 : result;
    }
    // Props {Tree}, the noise when asked for, and the "Creating World Data" line.
    void BeginGeneration(bool useNoise);
    // The common loop: FillSlab for x = 0 .. sizeX - 1, one frame after every fifth slab.
    Platform::Task GenerateSlabs(World& world, bool useNoise);
    // Fills the columns of one slab of x; generators run their column rule inline here.
    virtual void FillSlab(World& world, int x);
    void OfferTree(int x, int y, int z);

    using Cell = TerrainCell;
    static constexpr Cell LitAir = {BlockType::Air, true};

    // Writes a freshly constructed block and offers trees. Inlined into the column loops, so
    // that the cell and the block stay in registers.
    [[gnu::always_inline]] void Place(World& world, int x, int y, int z, Cell cell) {
        Block block(cell.type, x, y, z);
        if (cell.fullLight) {
            block.SetLight(Block::MaxLight);
        }
        world.Set(x, y, z, block);
        if (cell.tree) {
            OfferTree(x, y, z);
        }
    }
    // Of the cell's type byte in the world bytes; the cell must lie inside the world.
    static std::size_t ByteIndex(const World& world, int x, int y, int z) {
        const auto sizeX = static_cast<std::size_t>(world.WorldVisibleSizeX());
        const auto sizeY = static_cast<std::size_t>(world.WorldVisibleSizeY());
        const std::size_t index =
            static_cast<std::size_t>(x) +
            sizeX * (static_cast<std::size_t>(y) + sizeY * static_cast<std::size_t>(z));
        return 2 * index;
    }
    static BlockType TypeAt(const World& world, int x, int y, int z) {
        return static_cast<BlockType>(world.WorldInBytes()[ByteIndex(world, x, y, z)]);
    }

    // Built from the seed at the start of a generation, or on first use before one.
    const SimplexNoise3D& Noise();
    // Sized for the world's columns.
    ColumnBuffers& Buffers(const World& world);

    // The height noise H maps to H × HeightMultiplier + HeightOffset.
    static constexpr float HeightMultiplier = 50;
    static constexpr float HeightOffset = 10;

    std::string _seed;
    int _dirtHeight = 0;
    int _waterHeight = 0;
    bool _createProps = true;
    std::unique_ptr<SimplexNoise3D> _simplexNoise3D;
    std::optional<PropMap> _voxelProps;

private:
    VoxelProp* _tree = nullptr;
    std::function<void(int, int)> _slabListener;
    std::unique_ptr<ColumnBuffers> _buffers;
};

}  // namespace VoxelEngine

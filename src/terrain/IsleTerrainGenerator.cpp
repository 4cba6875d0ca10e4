/*
 * Shapes height noise with two curves into a surface height per column and writes the column from
 * the bottom up, carving caves where the density is not positive. FillSlab and CreateColumn share
 * the rules in WriteCell and differ only in where the current type and the density come from:
 * batched buffers and direct byte reads for a slab, single lookups for one cell. The rules depend
 * on cells already written, so y must ascend within a column.
 */
#include "terrain/IsleTerrainGenerator.h"

#include "platform/core/FieldVisitor.h"
#include "terrain/ColumnBuffers.h"
#include "voxel/World.h"

namespace VoxelEngine {

Platform::Task IsleTerrainGenerator::CreateWorldFromSeed(World& world) {
    return GenerateSlabs(world, true);
}

void IsleTerrainGenerator::VisitFields(Platform::FieldVisitor& visitor) {
    TerrainGenerator::VisitFields(visitor);
    visitor.Field("_terrainCurve", _terrainCurve);
    visitor.Field("_terrainCurveZ", _terrainCurveZ);
}

int IsleTerrainGenerator::SurfaceHeight(float height, float curveX, float curveZ) {
    return RoundHeight((((height * HeightMultiplier + HeightOffset) * curveX) * curveZ) * 2);
}

// Water and Height written ahead by a low column are kept; `current` is the cell's type.
template <class Density>
void IsleTerrainGenerator::WriteCell(World& world, int x, int y, int z, BlockType current,
                                     int surfaceHeight, Density density) {
    // Without this return, a column with surface 1 would replace its water at y = 2 with lit air.
    if (current == BlockType::Water || current == BlockType::Height) {
        return;
    }
    // A surface equal to the water height counts as low.
    const bool lowColumn = _waterHeight >= surfaceHeight;
    if (y <= 0) {
        Place(world, x, y, z, {lowColumn ? BlockType::HardStone : BlockType::Lava});
    } else if (y == 1 && lowColumn) {
        // With water height 5 and surface 3, the column is hard stone, sand, water, Height, then
        // lit air from y = 4.
        Place(world, x, 1, z, {BlockType::Sand});
        Place(world, x, 2, z, {BlockType::Water, true});
        Place(world, x, 3, z, {BlockType::Height});
    } else if (y == 1) {
        Place(world, x, y, z, {BlockType::Stone});
    } else if (y <= surfaceHeight - 4) {
        // The only use of density(), reached just for y = 2 .. surfaceHeight - 4, which is the
        // band FillCaveBand fills, so the buffer is not read outside it.
        Place(world, x, y, z, {density() > 0 ? BlockType::Stone : BlockType::Air});
    } else if (y <= surfaceHeight - 2) {
        Place(world, x, y, z, {BlockType::Dirt});
    } else if (y == surfaceHeight - 1 && y >= _dirtHeight) {
        Place(world, x, y, z, {BlockType::Grass, false, true});
    } else if (y == surfaceHeight - 1) {
        // Below _dirtHeight the top is sand next to the water and dirt higher up: with water
        // height 5, surface 6 gives sand and surface 7 gives dirt.
        Place(world, x, y, z,
              {_waterHeight + 1 < surfaceHeight ? BlockType::Dirt : BlockType::Sand});
    } else {
        Place(world, x, y, z, y == surfaceHeight ? Cell{BlockType::Height} : LitAir);
    }
}

void IsleTerrainGenerator::CreateColumn(World& world, int x, int y, int z, int surfaceHeight) {
    // The noise is computed only if WriteCell reaches the cave band.
    WriteCell(world, x, y, z, TypeAt(world, x, y, z), surfaceHeight, [&] {
        return Noise().GetDensity({x, y, z});
    });
}

void IsleTerrainGenerator::FillSlab(World& world, int x) {
    const int sizeX = world.WorldVisibleSizeX();
    const int sizeY = world.WorldVisibleSizeY();
    const int sizeZ = world.WorldVisibleSizeZ();
    ColumnBuffers& buffers = Buffers(world);
    Noise().Heights(x, 0, buffers.heights);
    _curves.Prepare(_terrainCurve, _terrainCurveZ, x, sizeX, sizeZ);
    for (int z = 0; z < sizeZ; ++z) {
        const int surface = SurfaceHeight(buffers.heights[z], _curves.AlongX(), _curves.AlongZ(z));
        buffers.FillCaveBand(Noise(), x, z, surface, sizeY);
        // The column's type bytes, one row of the world bytes apart.
        const std::uint8_t* const types = &world.WorldInBytes()[ByteIndex(world, x, 0, z)];
        const std::size_t rowBytes = ByteIndex(world, 0, 1, 0);
        for (int y = 0; y < sizeY; ++y) {
            // Read cell by cell rather than up front, because writing y = 1 can change the types
            // at y = 2 and 3.
            const auto current =
                static_cast<BlockType>(types[rowBytes * static_cast<std::size_t>(y)]);
            WriteCell(world, x, y, z, current, surface, [&] { return buffers.Density(y); });
        }
    }
}

}  // namespace VoxelEngine

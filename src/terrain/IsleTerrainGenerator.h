#pragma once

#include "platform/anim/Curve.h"
#include "terrain/SlabCurves.h"
#include "terrain/TerrainGenerator.h"

namespace VoxelEngine {

// An island: noise hills shaped by one curve along x and another along z, over lava, with
// caves; columns at or below the water height become sand under water.
class IsleTerrainGenerator final : public TerrainGenerator {
public:
    Platform::Task CreateWorldFromSeed(World& world) override;
    void CreateColumn(World& world, int x, int y, int z, int surfaceHeight) override;

    // round((((H × 50 + 10) × cx) × cz) × 2).
    static int SurfaceHeight(float height, float curveX, float curveZ);

    Platform::Curve& TerrainCurve() { return _terrainCurve; }
    Platform::Curve& TerrainCurveZ() { return _terrainCurveZ; }
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void FillSlab(World& world, int x) override;

private:
    template <class Density>
    void WriteCell(World& world, int x, int y, int z, BlockType current, int surfaceHeight,
                   Density density);

    Platform::Curve _terrainCurve;
    Platform::Curve _terrainCurveZ;
    SlabCurves _curves;
};

}  // namespace VoxelEngine

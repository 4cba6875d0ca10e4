#pragma once

#include "platform/anim/Curve.h"
#include "terrain/SlabCurves.h"
#include "terrain/TerrainGenerator.h"

namespace VoxelEngine {

// Rolling land: the noise hills shaped by a curve along x and z, on a floor of hard stone,
// without caves.
class FlatLandTerrainGenerator final : public TerrainGenerator {
public:
    Platform::Task CreateWorldFromSeed(World& world) override;
    void CreateColumn(World& world, int x, int y, int z, int surfaceHeight) override;

    // round((H × 50 + 10) × (cx × cz) × 2), never 1 (that becomes 2).
    static int SurfaceHeight(float height, float curveX, float curveZ);

    Platform::Curve& TerrainCurve() { return _terrainCurve; }
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void FillSlab(World& world, int x) override;

private:
    static Cell ColumnRule(int y, int surfaceHeight);

    Platform::Curve _terrainCurve;
    SlabCurves _curves;
};

}  // namespace VoxelEngine

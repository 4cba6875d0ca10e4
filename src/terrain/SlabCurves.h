#pragma once

#include <cstddef>
#include <vector>

#include "platform/anim/Curve.h"

namespace VoxelEngine {

// The curve factors of one x slab of a curved generator: along x for the slab, and along z for
// each row, evaluated once per generation (at the first slab).
class SlabCurves {
public:
    void Prepare(const Platform::Curve& alongX, const Platform::Curve& alongZ, int x, int sizeX,
                 int sizeZ) {
        _alongX = alongX.Evaluate(static_cast<float>(x) / static_cast<float>(sizeX));
        if (x == 0 || _alongZ.size() != static_cast<std::size_t>(sizeZ)) {
            alongZ.EvaluateSteps(sizeZ, _alongZ);
        }
    }

    float AlongX() const { return _alongX; }
    float AlongZ(int z) const { return _alongZ[static_cast<std::size_t>(z)]; }

private:
    float _alongX = 0;
    std::vector<float> _alongZ;
};

}  // namespace VoxelEngine

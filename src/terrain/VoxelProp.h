#pragma once

#include <string_view>
#include <vector>

#include "voxel/Vector3i.h"

namespace VoxelEngine {

class World;

// Something drawn into a generated world at positions collected during generation.
class VoxelProp {
public:
    enum class PropType { Tree = 0 };

    virtual ~VoxelProp() = default;

    // Offers a candidate position; the base takes none.
    virtual void TryAdd(int wx, int wy, int wz);
    // Builds the prop at every collected position; the base draws nothing.
    virtual void Draw(World& world);

    const std::vector<Vector3i>& Position() const { return _position; }

protected:
    std::vector<Vector3i> _position;
};

// "Tree"
std::string_view PropTypeName(VoxelProp::PropType type);

}  // namespace VoxelEngine

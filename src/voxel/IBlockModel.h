#pragma once

#include "voxel/BlockType.h"

namespace Platform {
class Transform;
}

namespace VoxelEngine {

class Block;

// What the catalogue needs of the model component of a furniture model. The component sits on
// the root object of the model template (it is a Platform::Component), and the catalogue finds
// it with GetComponent on the pooled instance. Main thread only.
class IBlockModel {
public:
    virtual ~IBlockModel() = default;

    // Binds the instance to the block: its position and type; then applies its light.
    virtual void Setup(Block& block) = 0;
    // The type of the block when the instance was set up.
    virtual BlockType Type() const = 0;
    // Takes the brightness from the light of the blocks around the model.
    virtual void SetLightFactor(Block& block) = 0;
    // Where the block's particles appear; null when the model marks no such point.
    virtual Platform::Transform* ParticleSpawnPoint() const = 0;
};

}  // namespace VoxelEngine

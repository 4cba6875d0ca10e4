#pragma once

#include <string>

#include "platform/core/Component.h"

namespace VoxelGame {

// Places a world's ambient particle effects under its own object.
class ParticleFactory : public Platform::Component {
public:
    // A task to run on this component: loads the named ParticlesData from the cached bundles
    // and instantiates each of its templates in order. Nothing is created when it is missing.
    Platform::Task Create(std::string particlesAsset);
};

}  // namespace VoxelGame

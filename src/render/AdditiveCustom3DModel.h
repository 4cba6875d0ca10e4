#pragma once

#include "render/Custom3DModel.h"

namespace VoxelEngine {

// A model that keeps the brightness of its own materials whatever the light around it.
class AdditiveCustom3DModel : public Custom3DModel {
public:
    void SetLightFactor(Block&) override {}
};

}  // namespace VoxelEngine

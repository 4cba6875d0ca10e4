#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/ITriggerListener.h"

namespace VoxelEngine {

class EnergyFieldFX;

// A trigger volume at the world's edge: when the camera's collider enters it, shows the energy
// field where the camera looks at the edge, within 3.5 units.
class ForceField : public Platform::Component, public Platform::ITriggerListener {
public:
    static constexpr float RayLength = 3.5f;

    void OnTriggerEnter(Platform::Collider& other) override;

    void VisitFields(Platform::FieldVisitor& visitor) override;

private:
    Platform::Handle<EnergyFieldFX> _fieldFx;
    // The effect's Euler angles: (90, 90, 0) when set, else (90, 180, 0).
    bool _xAligned = false;
    float _heightOffset = 0.4f;
};

}  // namespace VoxelEngine

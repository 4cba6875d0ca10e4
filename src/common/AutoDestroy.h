#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/ParticleEffect.h"

namespace VoxelEngine::Utils {

// Sits on a pooled effect: each time the object is enabled it plays the effects found on it
// and its children, and after _time seconds gives the object back to the pool or destroys it.
class AutoDestroy : public Platform::Component {
public:
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Platform::Task EndAfterTime();

    float _time = 1.0f;  // seconds
    bool _returnToPool = false;
    Platform::Handle<Platform::ParticleEffect> _particleSystem;
    std::vector<Platform::Handle<Platform::ParticleEffect>> _subParticleSystem;
};

}  // namespace VoxelEngine::Utils

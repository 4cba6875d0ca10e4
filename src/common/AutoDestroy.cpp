/*
 * Plays an object's particle effects whenever it is enabled, then returns it to the pool or
 * destroys it after a delay.
 */
#include "common/AutoDestroy.h"

#include "common/DynamicObjectPool.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"

namespace VoxelEngine::Utils {

void AutoDestroy::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_time", _time);
    visitor.Field("_returnToPool", _returnToPool);
}

void AutoDestroy::OnCreate() {
    _particleSystem = Object().GetComponent<Platform::ParticleEffect>();
    std::vector<Platform::ParticleEffect*> effects;
    Object().GetComponentsInChildren(effects, true);
    _subParticleSystem.assign(effects.begin(), effects.end());
}

void AutoDestroy::OnEnable() {
    // The handles were collected once, at creation, so each is checked in case its effect has
    // since been destroyed.
    for (const auto& effect : _subParticleSystem) {
        if (effect) {
            effect->Play();
        }
    }
    StartTask(EndAfterTime());
}

Platform::Task AutoDestroy::EndAfterTime() {
    co_await Platform::WaitSeconds(_time);
    // Looked up after the wait, because the pool may have come or gone in the meantime.
    DynamicObjectPool* pool = DynamicObjectPool::Instance();
    if (_returnToPool && pool == nullptr) {
        Platform::Log::Warning("[AutoDestroy] No pool to return \"{}\" to: it is destroyed",
                               Object().Name());
    }
    if (!_returnToPool || pool == nullptr) {
        GetEngine().Destroy(Object());
        co_return;
    }
    if (_particleSystem) {
        _particleSystem->Stop();
    }
    // This deactivates the object, so its next activation runs OnEnable and starts a new
    // countdown.
    pool->ReturnObject(Object());
}

}  // namespace VoxelEngine::Utils

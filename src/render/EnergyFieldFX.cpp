/*
 * Runs a one-shot dissolve: Play shows the object and starts from 0, OnUpdate advances the value
 * by time and hides the object at the end. _animating links the two and turns away a second Play
 * until the run is over.
 */
#include "render/EnergyFieldFX.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace VoxelEngine {

bool EnergyFieldFX::Play() {
    if (_animating) {
        return false;
    }
    _animating = true;
    Object().SetActive(true);
    _progress = 0;
    SetDissolved(0);
    return true;
}

void EnergyFieldFX::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_material", _material);
    visitor.Field("_speed", _speed);
    visitor.Field("_progress", _progress);
    visitor.Field("_animating", _animating);
}

void EnergyFieldFX::OnCreate() {
    // A material already set by the data is kept; the renderer is only the fallback.
    if (_material == nullptr) {
        if (auto* renderer = Object().GetComponent<Platform::MeshRenderer>()) {
            _material = renderer->GetMaterial();
        }
    }
}

void EnergyFieldFX::OnUpdate() {
    if (!_animating) {
        return;
    }
    _progress += _speed * Time().deltaTime;
    SetDissolved(_progress);
    // Tested after the write, so the last value lies just past 1: from 0.99, a step of 0.02 writes
    // 1.01 and ends the run.
    if (_progress > 1) {
        _animating = false;
        Object().SetActive(false);
    }
}

void EnergyFieldFX::SetDissolved(float value) {
    if (_material != nullptr) {
        _material->SetFloat("_Dissolved", value);
    }
}

}  // namespace VoxelEngine

#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace Platform {
class Material;
}

namespace VoxelEngine {

// The energy field shown where the player runs into the world's edge: once played, it
// dissolves at _speed per second ("_Dissolved" 0 to 1) and then hides its object.
class EnergyFieldFX : public Platform::Component {
public:
    // False while an animation runs; else shows the effect from the start.
    bool Play();
    bool Animating() const { return _animating; }
    float Progress() const { return _progress; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void SetDissolved(float value);

    // The object's renderer material when the data names none.
    std::shared_ptr<Platform::Material> _material;
    float _speed = 1.0f;
    float _progress = 0;
    bool _animating = false;
};

}  // namespace VoxelEngine

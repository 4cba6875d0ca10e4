#pragma once

#include <glm/vec3.hpp>

#include "render/Custom3DModel.h"

namespace VoxelEngine {

// A door model that carries its positions and rotation as template data. Unlike the other
// models it is not reset when enabled.
class DoorModel : public Custom3DModel {
public:
    const glm::vec3& DefaultPosition() const { return _defaultPosition; }
    const glm::vec3& RotatedPosition() const { return _rotatedPosition; }
    const glm::vec3& Rotation() const { return _rotation; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnEnable() override {}

private:
    glm::vec3 _defaultPosition{0.0f};
    glm::vec3 _rotatedPosition{0.0f};
    glm::vec3 _rotation{0.0f};
};

}  // namespace VoxelEngine

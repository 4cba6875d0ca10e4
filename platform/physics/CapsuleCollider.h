#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

// A capsule along the object's y axis: `height` from end to end (at least two radii). The
// object's y scale stretches the height, the larger of its x and z scales the radius.
class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    std::unique_ptr<ColliderShape> CreateShape(const glm::vec3& scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

}  // namespace Platform

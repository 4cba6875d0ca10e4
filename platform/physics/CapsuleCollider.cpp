/*
 * Turns a radius and an end-to-end height into a Bullet capsule, calling Refresh when either
 * changes.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/ColliderShape.h"

namespace Platform {

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    Refresh();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    Refresh();
}

void CapsuleCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Field("radius", _radius);
    visitor.Field("height", _height);
}

std::unique_ptr<ColliderShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    const float radius = _radius * std::max(std::abs(scale.x), std::abs(scale.z));
    const float height = _height * std::abs(scale.y);
    auto shape = std::make_unique<ColliderShape>();
    // Bullet's height runs between the centres of the caps: radius 0.5 and height 2 give 1. When
    // two radii exceed the height, 0 leaves a sphere.
    shape->shape = std::make_unique<btCapsuleShape>(radius, std::max(height - 2 * radius, 0.0f));
    return shape;
}

}  // namespace Platform

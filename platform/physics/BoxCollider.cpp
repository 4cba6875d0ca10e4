/*
 * Turns the box size into the Bullet shape, and calls Refresh after the size changes.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/ColliderShape.h"

namespace Platform {

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    Refresh();
}

void BoxCollider::VisitFields(FieldVisitor& visitor) {
    Collider::VisitFields(visitor);
    visitor.Field("size", _size);
}

std::unique_ptr<ColliderShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    auto shape = std::make_unique<ColliderShape>();
    // Bullet takes half extents, which must not be negative: size (2, 1, 1) at scale (-1, 1, 1)
    // gives (1, 0.5, 0.5).
    shape->shape = std::make_unique<btBoxShape>(ToBullet(glm::abs(_size * scale) * 0.5f));
    return shape;
}

}  // namespace Platform

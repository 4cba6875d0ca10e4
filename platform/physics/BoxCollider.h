#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

namespace Platform {

// A box of `size` about the collider's centre, turned and scaled with its object.
class BoxCollider : public Collider {
public:
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    std::unique_ptr<ColliderShape> CreateShape(const glm::vec3& scale) const override;

private:
    glm::vec3 _size{1.0f};
};

}  // namespace Platform

#pragma once

#include <memory>

#include "platform/physics/Collider.h"

namespace Platform {

class Mesh;

// The triangles of every submesh of a mesh, read in place from the mesh's own vertex and index
// lists (no copy, no welding), or from a copy of a quad mesh's corners, in the object's space.
// Only the front faces of the triangles are hit by rays. The collider stays static, even on an
// object with a rigid body. After the mesh's lists change, call SetMesh or Rebuild before the next
// query or physics step: until then the collider reads the old lists.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const Mesh>& SharedMesh() const { return _mesh; }
    // Builds the collider from the mesh now if it is live, else when it is next enabled.
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    void Rebuild();

protected:
    std::unique_ptr<ColliderShape> CreateShape(const glm::vec3& scale) const override;
    bool JoinsRigidbody() const override { return false; }

private:
    std::shared_ptr<const Mesh> _mesh;
};

}  // namespace Platform

#include "platform/physics/MeshCollider.h"

#include "platform/physics/BulletWorld.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/MeshGridShape.h"
#include "platform/render/Mesh.h"

namespace Platform {

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
    _mesh = std::move(mesh);
    Refresh();
}

void MeshCollider::Rebuild() {
    Refresh();
}

std::unique_ptr<ColliderShape> MeshCollider::CreateShape(const glm::vec3& scale) const {
    if (_mesh == nullptr || _mesh->Vertices().empty()) {
        return nullptr;
    }
    std::vector<MeshGridShape::Part> parts;
    for (int subMesh = 0; subMesh < _mesh->SubMeshCount(); ++subMesh) {
        const std::span<const std::uint32_t> indices = _mesh->Triangles(subMesh);
        if (indices.size() >= 3) {
            parts.push_back({_mesh->Vertices(), indices.first(indices.size() / 3 * 3)});
        }
    }
    if (parts.empty()) {
        return nullptr;
    }
    auto shape = std::make_unique<ColliderShape>();
    shape->mesh = _mesh;
    shape->shape = std::make_unique<MeshGridShape>(std::move(parts), ToBullet(scale));
    return shape;
}

}  // namespace Platform

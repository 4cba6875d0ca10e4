#include "platform/physics/MeshCollider.h"

#include <glm/common.hpp>

#include "platform/physics/BulletWorld.h"
#include "platform/physics/ColliderShape.h"
#include "platform/render/Mesh.h"

namespace Platform {

namespace {

btIndexedMesh Part(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices) {
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
    part.m_numVertices = static_cast<int>(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
    part.m_vertexStride = sizeof(glm::vec3);
    part.m_vertexType = PHY_FLOAT;
    return part;
}

// The bounds of the scaled vertices: Bullet would otherwise find them in six passes over every
// triangle.
std::pair<btVector3, btVector3> Bounds(std::span<const glm::vec3> vertices,
                                       const glm::vec3& scale) {
    glm::vec3 low = vertices.front();
    glm::vec3 high = vertices.front();
    for (const glm::vec3& vertex : vertices) {
        low = glm::min(low, vertex);
        high = glm::max(high, vertex);
    }
    low *= scale;
    high *= scale;
    return {ToBullet(glm::min(low, high)), ToBullet(glm::max(low, high))};
}

}  // namespace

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
    auto shape = std::make_unique<ColliderShape>();
    shape->mesh = _mesh;
    shape->triangles = std::make_unique<btTriangleIndexVertexArray>();
    for (int subMesh = 0; subMesh < _mesh->SubMeshCount(); ++subMesh) {
        const std::span<const std::uint32_t> indices = _mesh->Triangles(subMesh);
        if (indices.size() >= 3) {
            shape->triangles->addIndexedMesh(Part(_mesh->Vertices(), indices), PHY_INTEGER);
        }
    }
    if (shape->triangles->getNumSubParts() == 0) {
        return nullptr;
    }
    const auto [low, high] = Bounds(_mesh->Vertices(), scale);
    shape->triangles->setScaling(ToBullet(scale));
    shape->triangles->setPremadeAabb(low, high);
    shape->tree = std::make_unique<MeshBvh>();
    shape->tree->Build(*shape->triangles, low, high);
    auto mesh =
        std::make_unique<btBvhTriangleMeshShape>(shape->triangles.get(), true, low, high, false);
    mesh->setOptimizedBvh(shape->tree.get(), ToBullet(scale));
    shape->shape = std::move(mesh);
    return shape;
}

}  // namespace Platform

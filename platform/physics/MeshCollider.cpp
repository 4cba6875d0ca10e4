/*
 * Builds a Bullet collision shape from a mesh. CreateShape takes one of two paths: a mesh with a
 * quad format has its corners written into an array that the ColliderShape owns, while other
 * meshes lend their vertex and index lists directly. The parts handed to MeshGridShape are only
 * views, so the ColliderShape also holds the mesh and keeps the lists alive as long as the shape.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/physics/BulletWorld.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/MeshGridShape.h"
#include "platform/render/Mesh.h"

namespace Platform {

namespace {

// Each submesh's triangles, in place.
std::vector<MeshGridShape::Part> TriangleParts(const Mesh& mesh) {
    std::vector<MeshGridShape::Part> parts;
    if (mesh.Vertices().empty()) {
        return parts;
    }
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const std::span<const std::uint32_t> indices = mesh.Triangles(subMesh);
        if (indices.size() >= 3) {
            // An incomplete triangle at the end is cut off: 8 indices give 8 / 3 * 3 = 6, two
            // triangles.
            parts.push_back({mesh.Vertices(), indices.first(indices.size() / 3 * 3)});
        }
    }
    return parts;
}

// Each submesh's quads, their corners written into `corners`.
std::vector<MeshGridShape::Part> QuadParts(const Mesh& mesh, const QuadFormat& format,
                                           std::unique_ptr<glm::vec3[]>& corners) {
    std::size_t quads = 0;
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        quads += mesh.Quads(subMesh).size();
    }
    // Sized for all submeshes before any part is made, because the parts keep spans into it and it
    // must not be reallocated.
    corners = std::make_unique_for_overwrite<glm::vec3[]>(4 * quads);
    std::vector<MeshGridShape::Part> parts;
    std::span<glm::vec3> rest(corners.get(), 4 * quads);
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        const std::span<const MeshQuad> list = mesh.Quads(subMesh);
        if (list.empty()) {
            continue;
        }
        const std::span<glm::vec3> part = rest.first(4 * list.size());
        format.Corners(list, part);
        // The empty index list marks the part as quads. Empty submeshes get no part, so part
        // numbers can differ from submesh numbers.
        parts.push_back({part, {}});
        rest = rest.subspan(part.size());
    }
    return parts;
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
    if (_mesh == nullptr) {
        return nullptr;
    }
    auto shape = std::make_unique<ColliderShape>();
    const QuadFormat* format = _mesh->GetQuadFormat();
    std::vector<MeshGridShape::Part> parts =
        format != nullptr ? QuadParts(*_mesh, *format, shape->corners) : TriangleParts(*_mesh);
    // MeshGridShape needs at least one triangle, so an empty mesh yields no shape.
    if (parts.empty()) {
        return nullptr;
    }
    shape->mesh = _mesh;
    shape->shape = std::make_unique<MeshGridShape>(std::move(parts), ToBullet(scale));
    return shape;
}

}  // namespace Platform

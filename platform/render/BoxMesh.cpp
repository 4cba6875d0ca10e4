/*
 * Turns a list of boxes into one mesh when the component is created. Build goes through the six
 * entries of Faces for each box, scales their unit directions to the box's half size and appends a
 * separate quad for each. Corners are not shared between faces, so that each face can show the
 * whole tile.
 */
#include "platform/render/BoxMesh.h"

#include <array>
#include <cstdint>
#include <glm/geometric.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Color32.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace Platform {

namespace {

// A face by its outward normal and the directions of the tile's u and v across it.
struct Face {
    // For every face v x u must equal the normal, or its triangles face inward. For the top, (0,
    // 0, 1) x (1, 0, 0) = (0, 1, 0).
    glm::vec3 normal;
    glm::vec3 u;
    glm::vec3 v;
};

// Top, bottom, +z, -z, +x, -x; sides keep v upward.
const std::array<Face, 6> Faces = {{
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
}};

constexpr Color32 White{255, 255, 255, 255};

// Half the box's size along a unit axis direction, as a vector along it.
glm::vec3 HalfAlong(const glm::vec3& axis, const glm::vec3& halfSize) {
    // The absolute value picks the component and the axis keeps its sign: (0, 0, -1) with half
    // size (1, 2, 3) gives (0, 0, -3). This holds only for axis-aligned unit directions.
    return axis * glm::dot(glm::abs(axis), halfSize);
}

}  // namespace

void BoxMesh::Box::VisitFields(FieldVisitor& visitor) {
    visitor.Field("center", center);
    visitor.Field("size", size);
    visitor.Field("tile", tile);
}

void BoxMesh::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_boxes", _boxes);
    visitor.Field("_tileSize", _tileSize);
}

void BoxMesh::OnCreate() {
    auto* renderer = Object().GetComponent<MeshRenderer>();
    if (renderer == nullptr) {
        Log::Warning("[BoxMesh] \"{}\" has no MeshRenderer to build", Object().Name());
        return;
    }
    // The only build this class starts itself, so the renderer must already be on the object.
    Build(_boxes, _tileSize, renderer->GetMesh());
}

void BoxMesh::Build(std::span<const Box> boxes, float tileSize, Mesh& mesh) {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;
    for (const Box& box : boxes) {
        // Sizes should not be negative: a single negative component turns the faces inward.
        const glm::vec3 half = box.size * 0.5f;
        const glm::vec2 low = box.tile;
        const glm::vec2 high = box.tile + glm::vec2(tileSize);
        for (const Face& face : Faces) {
            const glm::vec3 centre = box.center + HalfAlong(face.normal, half);
            const glm::vec3 u = HalfAlong(face.u, half);
            const glm::vec3 v = HalfAlong(face.v, half);
            // Indices count across all boxes: at 24 vertices a box, the second box starts at 24.
            const auto first = static_cast<std::uint32_t>(vertices.size());
            vertices.insert(vertices.end(),
                            {centre - u - v, centre - u + v, centre + u + v, centre + u - v});
            // In the order of the corners above: lower left, upper left, upper right, lower right.
            // Tile (0.25, 0.5) of size 0.125 reaches to (0.375, 0.625).
            uvs.insert(uvs.end(), {low, {low.x, high.y}, high, {high.x, low.y}});
            triangles.insert(triangles.end(),
                             {first, first + 1, first + 2, first + 2, first + 3, first});
        }
    }
    const std::vector<Color32> colors(vertices.size(), White);
    mesh.Clear();
    mesh.SetVertices(vertices);
    mesh.SetColors(colors);
    mesh.SetUVs(0, uvs);
    mesh.SetSubMeshCount(1);
    mesh.SetTriangles(0, triangles);
}

}  // namespace Platform

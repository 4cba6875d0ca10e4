/*
 * Checks the geometry made from boxes, first by building two boxes straight into a mesh, then
 * through a template whose component fills the mesh of its renderer. Each quad is held against the
 * box it came from: corners within its limits, texture coordinates within its tile, winding
 * outward.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/BoxMesh.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderComponents.h"

namespace Platform {
namespace {

// Both bounds are inclusive and the slack takes up rounding, since corners lie right on the limits
// of their box.
bool Within(const glm::vec3& point, const glm::vec3& low, const glm::vec3& high) {
    constexpr float slack = 1e-6f;
    return glm::all(glm::greaterThanEqual(point, low - slack)) &&
           glm::all(glm::lessThanEqual(point, high + slack));
}

TEST(BoxMeshTest, EveryFaceLiesOnItsBoxFacesOutwardAndShowsTheBoxTile) {
    const std::vector<BoxMesh::Box> boxes = {{{0, 0.5f, 0}, {1, 2, 0.25f}, {0.875f, 0.875f}},
                                             {{3, -1, 2}, {0.5f, 0.5f, 0.5f}, {0.125f, 0.375f}}};
    Mesh mesh;
    BoxMesh::Build(boxes, 0.125f, mesh);

    // Two boxes of six faces make 12 quads, with 4 vertices and 6 indices each: 48 and 72. A wrong
    // size ends the test here, because the loop below indexes by these counts.
    ASSERT_EQ(mesh.Vertices().size(), 48u);
    ASSERT_EQ(mesh.SubMeshCount(), 1);
    const auto triangles = mesh.Triangles(0);
    ASSERT_EQ(triangles.size(), 72u);
    ASSERT_EQ(mesh.Colors().size(), 48u);
    ASSERT_EQ(mesh.UVs(0).size(), 48u);
    for (std::size_t quad = 0; quad < 12; ++quad) {
        SCOPED_TRACE(quad);
        // Faces come in box order: quads 0 to 5 belong to the first box, 6 to 11 to the second.
        const BoxMesh::Box& box = boxes[quad / 6];
        const glm::vec3 low = box.center - box.size * 0.5f;
        const glm::vec3 high = box.center + box.size * 0.5f;
        const std::uint32_t first = triangles[quad * 6];
        const auto vertex = [&](int k) { return mesh.Vertices()[first + k]; };
        glm::vec3 centre(0.0f);
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(Within(vertex(k), low, high));
            EXPECT_TRUE(Within(glm::vec3(mesh.UVs(0)[first + k], 0), glm::vec3(box.tile, 0),
                               glm::vec3(box.tile + 0.125f, 0)));
            EXPECT_EQ(mesh.Colors()[first + k], (Color32{255, 255, 255, 255}));
            centre += vertex(k) * 0.25f;
        }
        // The cross product follows the order of the corners, so a reversed winding would make it
        // point into the box. A face collapsed to a line or point would give length 0.
        const glm::vec3 normal = glm::cross(vertex(1) - vertex(0), vertex(2) - vertex(0));
        EXPECT_GT(glm::dot(normal, centre - box.center), 0) << "faces out of the box";
        EXPECT_GT(glm::length(normal), 0);
        const std::vector<std::uint32_t> expected = {first,     first + 1, first + 2,
                                                     first + 2, first + 3, first};
        EXPECT_EQ(std::vector<std::uint32_t>(triangles.begin() + quad * 6,
                                             triangles.begin() + quad * 6 + 6),
                  expected);
    }
}

TEST(BoxMeshTest, BuildsItsRenderersMeshWhenCreatedAndWarnsWithoutARenderer) {
    Engine engine;
    // The types have to be registered before Instantiate, as the template refers to them by name.
    RegisterRenderComponents(engine.Registry());
    const auto table = Template::Parse("Table", R"({
        "name": "Table",
        "components": [{"type": "Platform.MeshRenderer"},
                       {"type": "Platform.BoxMesh", "fields": {"_boxes": [
                           {"center": [0, 0.4, 0], "size": [1, 0.1, 1], "tile": [0, 0.5]}]}}],
        "children": [{"name": "Bare", "components": [{"type": "Platform.BoxMesh"}]}]
    })");
    LogCapture log;
    SceneObject& instance = engine.Instantiate(*table);

    const Mesh& mesh = instance.GetComponent<MeshRenderer>()->GetMesh();
    EXPECT_EQ(mesh.Vertices().size(), 24u);
    for (const glm::vec3& vertex : mesh.Vertices()) {
        // The box is 0.1 high around 0.4, so its corners lie at 0.35 and 0.45.
        EXPECT_NEAR(std::abs(vertex.y - 0.4f), 0.05f, 1e-6f);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"Bare\" has no MeshRenderer"), 1);
    // The only line is the one about the child, so the parent's mesh was built without a warning.
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace Platform

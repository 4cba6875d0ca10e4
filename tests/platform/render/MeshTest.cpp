/*
 * Checks how a mesh stores its vertices, colours, UV channels and, for each submesh, triangles and
 * quads. Lists are copied in by setters or resized and written in place, and keep their memory
 * when they shrink or are cleared. Meshes may share a vertex, index or quad list; a write or clear
 * through one then shows in the other. Clearing brings the submesh count to 0, so it has to be set
 * again before submeshes are used.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "platform/render/Mesh.h"

namespace Platform {
namespace {

std::vector<glm::vec3> Positions(int count) {
    std::vector<glm::vec3> positions;
    for (int i = 0; i < count; ++i) {
        positions.emplace_back(i, 2 * i, 3 * i);
    }
    return positions;
}

TEST(MeshTest, SettersCopyTheListsAndRewritingWithLessKeepsTheStorage) {
    Mesh mesh;
    const auto large = Positions(100);
    mesh.SetVertices(large);
    const glm::vec3* storage = mesh.Vertices().data();

    const auto small = Positions(10);
    mesh.SetVertices(small);
    ASSERT_EQ(mesh.Vertices().size(), 10u);
    EXPECT_EQ(mesh.Vertices()[9], glm::vec3(9, 18, 27));
    // The same address means no new allocation: 10 elements fit in the room made for 100.
    EXPECT_EQ(mesh.Vertices().data(), storage);

    mesh.Clear();
    EXPECT_TRUE(mesh.Vertices().empty());
    mesh.SetVertices(large);
    EXPECT_EQ(mesh.Vertices().data(), storage) << "Clear keeps the capacity";
}

TEST(MeshTest, ResizedListsAreWrittenInPlaceAndKeepTheirStorageWhenRewrittenSmaller) {
    Mesh render;
    Mesh collision;
    // Shared while both meshes are still empty, so the resize that follows has to reach the
    // collision mesh too.
    collision.ShareVertices(render);
    std::span<glm::vec3> vertices = render.ResizeVertices(8);
    std::span<Color32> colors = render.ResizeColors(8);
    std::span<glm::vec2> uvs = render.ResizeUVs(1, 8);
    render.SetSubMeshCount(1);
    std::span<std::uint32_t> triangles = render.ResizeTriangles(0, 6);
    ASSERT_EQ(vertices.size(), 8u);
    ASSERT_EQ(triangles.size(), 6u);
    for (std::uint32_t i = 0; i < 8; ++i) {
        vertices[i] = glm::vec3(i, 0, 0);
        colors[i] = {static_cast<std::uint8_t>(i), 0, 0, 0};
        uvs[i] = glm::vec2(0, i);
    }
    std::ranges::copy(std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}, triangles.begin());
    EXPECT_EQ(render.Vertices()[7], glm::vec3(7, 0, 0));
    EXPECT_EQ(collision.Vertices().size(), 8u) << "the shared list is resized for both";
    EXPECT_EQ(render.Colors()[5].r, 5);
    EXPECT_EQ(render.UVs(1)[3], glm::vec2(0, 3));
    EXPECT_TRUE(render.UVs(0).empty());
    EXPECT_EQ(render.Triangles(0)[4], 3u);

    const glm::vec3* storage = render.Vertices().data();
    render.Clear();
    ASSERT_EQ(render.ResizeVertices(4).data(), storage);
    EXPECT_EQ(render.Vertices().size(), 4u);
    // Up to its capacity a list keeps its storage and the elements written before.
    ASSERT_GE(render.VertexCapacity(), 8u);
    EXPECT_EQ(collision.VertexCapacity(), render.VertexCapacity());
    // Growing back within the capacity uncovers old elements: number 7 has outlived a clear and a
    // resize to 4. Nothing is zeroed, so a writer has to fill each element it asks for.
    EXPECT_EQ(render.ResizeVertices(render.VertexCapacity()).data(), storage);
    EXPECT_EQ(render.Vertices()[7], glm::vec3(7, 0, 0));
    EXPECT_GE(render.ColorCapacity(), 8u);
    EXPECT_GE(render.UVCapacity(1), 8u);
    EXPECT_EQ(render.UVCapacity(0), 0u);
    // The clear took the submeshes away, so submesh 0 is made again before its list is resized.
    render.SetSubMeshCount(1);
    const std::uint32_t* indexStorage = render.ResizeTriangles(0, 2).data();
    EXPECT_EQ(render.ResizeTriangles(0, render.TriangleCapacity(0)).data(), indexStorage);
    EXPECT_EQ(render.Triangles(0)[4], 3u);
}

TEST(MeshTest, EachListIsStoredApart) {
    Mesh mesh;
    // The lists get two, one and three entries, so a mix-up would show in their sizes. No vertices
    // are set: storing does not need matching lengths.
    const std::vector<Color32> colors{{1, 2, 3, 4}, {5, 6, 7, 8}};
    const std::vector<glm::vec2> uv0{{0.5f, 0.25f}};
    const std::vector<glm::vec2> uv1{{1, 0}, {0, 1}, {1, 1}};
    mesh.SetColors(colors);
    mesh.SetUVs(0, uv0);
    mesh.SetUVs(1, uv1);
    EXPECT_EQ(std::vector<Color32>(mesh.Colors().begin(), mesh.Colors().end()), colors);
    EXPECT_EQ(std::vector<glm::vec2>(mesh.UVs(0).begin(), mesh.UVs(0).end()), uv0);
    EXPECT_EQ(std::vector<glm::vec2>(mesh.UVs(1).begin(), mesh.UVs(1).end()), uv1);
}

TEST(MeshTest, MeshesSharingAVertexListSeeEachOthersWritesAndKeepTheirOtherLists) {
    Mesh render;
    Mesh collision;
    collision.ShareVertices(render);
    EXPECT_TRUE(collision.SharesVerticesWith(render));
    EXPECT_FALSE(Mesh().SharesVerticesWith(render));

    // The temporary vector is gone after this call, so the shared list has to hold a copy of its
    // own.
    render.SetVertices(Positions(4));
    EXPECT_EQ(collision.Vertices().data(), render.Vertices().data());
    ASSERT_EQ(collision.Vertices().size(), 4u);
    collision.SetVertices(Positions(2));
    EXPECT_EQ(render.Vertices().size(), 2u);

    const std::vector<std::uint32_t> triangle{0, 1, 1};
    render.SetSubMeshCount(1);
    render.SetTriangles(0, triangle);
    EXPECT_EQ(collision.SubMeshCount(), 0) << "only the vertices are shared";
    // This empties the vertices of the render mesh as well, but leaves its submesh count at 1.
    collision.Clear();
    EXPECT_TRUE(render.Vertices().empty());
    EXPECT_EQ(render.SubMeshCount(), 1);
}

TEST(MeshTest, ASharedIndexListIsOneListForBothSubmeshesThroughClearsAndNewCounts) {
    Mesh render;
    Mesh collision;
    render.SetSubMeshCount(3);
    collision.SetSubMeshCount(2);
    // The arguments are this mesh's submesh, the other mesh and the other's submesh. Both counts
    // are set beforehand so that the submeshes exist.
    collision.ShareTriangles(0, render, 0);
    EXPECT_TRUE(collision.SharesTrianglesWith(0, render, 0));
    EXPECT_FALSE(collision.SharesTrianglesWith(1, render, 1));

    const std::vector<std::uint32_t> quad{0, 1, 2, 2, 3, 0};
    render.SetTriangles(0, quad);
    EXPECT_TRUE(std::ranges::equal(collision.Triangles(0), quad));
    collision.SetTriangles(1, quad);
    EXPECT_TRUE(render.Triangles(1).empty()) << "only submesh 0 is shared";

    collision.Clear();
    EXPECT_TRUE(render.Triangles(0).empty());
    // Submesh 0 comes back tied to the same list, so sharing need not be set up again after a
    // clear.
    collision.SetSubMeshCount(2);
    EXPECT_TRUE(collision.SharesTrianglesWith(0, render, 0)) << "the sharing outlives a clear";
    render.ResizeTriangles(0, 3)[2] = 7;
    EXPECT_EQ(collision.Triangles(0)[2], 7u);
}

TEST(MeshTest, SubmeshesBeyondANewCountAreEmptiedAndComeBackEmpty) {
    Mesh mesh;
    mesh.SetSubMeshCount(3);
    const std::vector<std::uint32_t> triangles{0, 1, 2, 2, 3, 0};
    for (int subMesh = 0; subMesh < 3; ++subMesh) {
        mesh.SetTriangles(subMesh, triangles);
    }
    mesh.SetSubMeshCount(2);
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_EQ(mesh.Triangles(1).size(), 6u);
    // Submesh 2 had six indices when it was cut off; if they were kept, old triangles would return
    // here.
    mesh.SetSubMeshCount(3);
    EXPECT_TRUE(mesh.Triangles(2).empty());

    mesh.Clear();
    EXPECT_EQ(mesh.SubMeshCount(), 0);
    mesh.SetSubMeshCount(1);
    EXPECT_TRUE(mesh.Triangles(0).empty());
}

TEST(MeshTest, QuadListsAreKeptPerSubmeshSharedLikeIndexListsAndEmptiedBeyondTheCount) {
    Mesh render;
    Mesh collision;
    render.SetSubMeshCount(3);
    collision.SetSubMeshCount(2);
    collision.ShareQuads(0, render, 0);
    EXPECT_TRUE(collision.SharesQuadsWith(0, render, 0));
    EXPECT_FALSE(collision.SharesQuadsWith(1, render, 1));

    std::span<MeshQuad> quads = render.ResizeQuads(0, 3);
    quads[2] = {{1, 2, 3, 4}};
    ASSERT_EQ(collision.Quads(0).size(), 3u);
    EXPECT_EQ(collision.Quads(0)[2].words[3], 4u);
    EXPECT_TRUE(render.Quads(1).empty());
    EXPECT_TRUE(render.Triangles(0).empty()) << "quads are not indices";

    const MeshQuad* storage = render.Quads(0).data();
    // Five quads go into submesh 2 so that the cut to two submeshes has something to empty.
    render.ResizeQuads(2, 5);
    render.SetSubMeshCount(2);
    render.SetSubMeshCount(3);
    EXPECT_TRUE(render.Quads(2).empty());
    // Only the collision mesh's count falls to 0, so the render mesh can resize its quads next
    // without setting a count.
    collision.Clear();
    EXPECT_TRUE(render.Quads(0).empty());
    EXPECT_EQ(render.ResizeQuads(0, render.QuadCapacity(0)).data(), storage)
        << "a clear keeps the capacity";
    // Quad 2 still holds 1, 2, 3, 4 from before the clear, as resizing does not wipe the storage.
    EXPECT_EQ(render.Quads(0)[2].words[1], 2u);
}

}  // namespace
}  // namespace Platform

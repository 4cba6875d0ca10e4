/*
 * Exercises the lists that a Mesh holds: vertices, colours, UV channels, and triangles and quads
 * per submesh. One theme is storage: a smaller rewrite or a Clear keeps the allocation, which the
 * tests see by comparing data pointers. Another is sharing: two meshes can hold one list, so a
 * write, resize or clear through either shows in both. The last is change tracking: writers raise
 * Revision, also when they go through a sharer, and GetBounds keeps its result until the next
 * change. CountedQuads supplies corners for quad meshes and counts the requests, while
 * WrittenMeshes gives the revision tests a filled set of meshes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

#include "platform/render/BoxMesh.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleBuffer.h"
#include "platform/render/ParticleQuads.h"
#include "platform/render/ParticleSettings.h"

namespace Platform {
namespace {

// Element i is (i, 2i, 3i), so a value tells its index: element 9 is (9, 18, 27). A count of zero
// gives an empty list.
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
    // The pointer stands for the block allocated for 100 elements. Ten elements fit into it, so
    // the same pointer afterwards means the rewrite did not reallocate.
    const glm::vec3* storage = mesh.Vertices().data();

    const auto small = Positions(10);
    mesh.SetVertices(small);
    ASSERT_EQ(mesh.Vertices().size(), 10u);
    EXPECT_EQ(mesh.Vertices()[9], glm::vec3(9, 18, 27));
    EXPECT_EQ(mesh.Vertices().data(), storage);

    mesh.Clear();
    EXPECT_TRUE(mesh.Vertices().empty());
    mesh.SetVertices(large);
    EXPECT_EQ(mesh.Vertices().data(), storage) << "Clear keeps the capacity";
}

TEST(MeshTest, ResizedListsAreWrittenInPlaceAndKeepTheirStorageWhenRewrittenSmaller) {
    Mesh render;
    Mesh collision;
    // Linked before any size is set, so the later resize through render has to reach the list that
    // collision already holds.
    collision.ShareVertices(render);
    // The spans point straight into the mesh's lists, so each is good only until its list is
    // reallocated. Here each list is resized once, before the writes through its span.
    std::span<glm::vec3> vertices = render.ResizeVertices(8);
    std::span<Color32> colors = render.ResizeColors(8);
    std::span<glm::vec2> uvs = render.ResizeUVs(1, 8);
    // A fresh mesh has no submeshes, so the count is raised before ResizeTriangles names submesh
    // 0.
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
    // Only channel 1 was resized. Channel 0 is a list of its own and stays empty, with a capacity
    // of 0 as checked further down.
    EXPECT_TRUE(render.UVs(0).empty());
    EXPECT_EQ(render.Triangles(0)[4], 3u);

    const glm::vec3* storage = render.Vertices().data();
    render.Clear();
    ASSERT_EQ(render.ResizeVertices(4).data(), storage);
    EXPECT_EQ(render.Vertices().size(), 4u);
    // Up to its capacity a list keeps its storage and the elements written before.
    ASSERT_GE(render.VertexCapacity(), 8u);
    EXPECT_EQ(collision.VertexCapacity(), render.VertexCapacity());
    // Growing from 4 elements to the full capacity needs no new block, and the elements are not
    // reset: vertex 7, written before the Clear, shows its old value again. Code that grows a list
    // this way must overwrite every element it means to use.
    EXPECT_EQ(render.ResizeVertices(render.VertexCapacity()).data(), storage);
    EXPECT_EQ(render.Vertices()[7], glm::vec3(7, 0, 0));
    EXPECT_GE(render.ColorCapacity(), 8u);
    EXPECT_GE(render.UVCapacity(1), 8u);
    EXPECT_EQ(render.UVCapacity(0), 0u);
    // Clear took the submesh count to 0, so submesh 0 is brought back first. Its index storage was
    // kept, which is why index 4 still reads 3 once the list is grown again.
    render.SetSubMeshCount(1);
    const std::uint32_t* indexStorage = render.ResizeTriangles(0, 2).data();
    EXPECT_EQ(render.ResizeTriangles(0, render.TriangleCapacity(0)).data(), indexStorage);
    EXPECT_EQ(render.Triangles(0)[4], 3u);
}

TEST(MeshTest, EachListIsStoredApart) {
    Mesh mesh;
    // The lists have different lengths, 2 colours, 1 and 3 UVs, so channels that were mixed up or
    // forced to one length would show. The mesh takes them although it has no vertices.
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
    // The temporary has an empty list and so does render, but they are two lists: sharing is about
    // identity and not about equal contents.
    EXPECT_FALSE(Mesh().SharesVerticesWith(render));

    render.SetVertices(Positions(4));
    EXPECT_EQ(collision.Vertices().data(), render.Vertices().data());
    ASSERT_EQ(collision.Vertices().size(), 4u);
    // This write comes from the other side. The size drops from 4 to 2 for render too, so neither
    // mesh is the sole writer of the list.
    collision.SetVertices(Positions(2));
    EXPECT_EQ(render.Vertices().size(), 2u);

    const std::vector<std::uint32_t> triangle{0, 1, 1};
    render.SetSubMeshCount(1);
    render.SetTriangles(0, triangle);
    EXPECT_EQ(collision.SubMeshCount(), 0) << "only the vertices are shared";
    // The common vertices are emptied for both, but each mesh has its own submesh count, so render
    // keeps its 1.
    collision.Clear();
    EXPECT_TRUE(render.Vertices().empty());
    EXPECT_EQ(render.SubMeshCount(), 1);
}

TEST(MeshTest, ASharedIndexListIsOneListForBothSubmeshesThroughClearsAndNewCounts) {
    Mesh render;
    Mesh collision;
    render.SetSubMeshCount(3);
    collision.SetSubMeshCount(2);
    // The first argument is the submesh of the calling mesh, the last one the submesh of the mesh
    // it shares from. Both counts are set beforehand so that the two submeshes exist.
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
    // The clear emptied the shared list and set the count of collision to 0, but did not cut the
    // link. Raising the count again brings back the same shared list instead of a fresh one.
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
    // Going from 3 to 2 leaves submeshes 0 and 1 alone and drops the contents of submesh 2. If
    // they came back with the count of 3, old triangles would be part of the mesh again.
    mesh.SetSubMeshCount(2);
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_EQ(mesh.Triangles(1).size(), 6u);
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
    // Written through the span after the lists were joined, so collision reads the same words
    // without any further call.
    quads[2] = {{1, 2, 3, 4}};
    ASSERT_EQ(collision.Quads(0).size(), 3u);
    EXPECT_EQ(collision.Quads(0)[2].words[3], 4u);
    EXPECT_TRUE(render.Quads(1).empty());
    EXPECT_TRUE(render.Triangles(0).empty()) << "quads are not indices";

    const MeshQuad* storage = render.Quads(0).data();
    // Submesh 2 gets 5 quads, falls outside a count of 2 and returns with a count of 3. It has to
    // come back empty, just as index lists do.
    render.ResizeQuads(2, 5);
    render.SetSubMeshCount(2);
    render.SetSubMeshCount(3);
    EXPECT_TRUE(render.Quads(2).empty());
    collision.Clear();
    EXPECT_TRUE(render.Quads(0).empty());
    // The capacity is at least 3, the size before the clear, so growing to it uncovers quad 2 in
    // the old storage with its word 1 still 2.
    EXPECT_EQ(render.ResizeQuads(0, render.QuadCapacity(0)).data(), storage)
        << "a clear keeps the capacity";
    EXPECT_EQ(render.Quads(0)[2].words[1], 2u);
}

// Quads that stand for unit squares at x = word 0, and count how often their corners are asked.
class CountedQuads : public QuadFormat {
public:
    std::string_view VertexSource() const override { return {}; }
    // The caller provides four corners for each quad, and quad q fills entries 4q to 4q + 3. A
    // word 0 of 3 gives (3, 0, 0), (3, 0, 1), (4, 0, 1) and (4, 0, 0).
    void Corners(std::span<const MeshQuad> quads, std::span<glm::vec3> corners) const override {
        for (std::size_t q = 0; q < quads.size(); ++q) {
            const auto x = static_cast<float>(quads[q].words[0]);
            corners[4 * q] = {x, 0, 0};
            corners[4 * q + 1] = {x, 0, 1};
            corners[4 * q + 2] = {x + 1, 0, 1};
            corners[4 * q + 3] = {x + 1, 0, 0};
        }
        // Goes up once a call, however many quads the call covers.
        ++calls;
    }
    // Mutable because Corners is const and the object below is const too.
    mutable int calls = 0;
};

// One object serves the whole file, so its count keeps adding up and tests compare it before and
// after a step, not with zero. Meshes refer to it by address after SetQuadFormat, so it has to
// outlive them.
const CountedQuads Squares;

// A mesh with something in every list and two submeshes, a second mesh sharing its vertices,
// its first index list and its first quad list, and a third one of one empty submesh.
struct WrittenMeshes {
    // Submesh counts come before the lists that belong to a submesh. The sharer joins lists that
    // are already filled and takes over their contents: mesh still has its 4 vertices and 2 quads
    // afterwards.
    WrittenMeshes() {
        mesh.SetVertices(Positions(4));
        mesh.SetColors(std::vector<Color32>(4));
        mesh.SetUVs(0, std::vector<glm::vec2>(4));
        mesh.SetUVs(1, std::vector<glm::vec2>(4));
        mesh.SetSubMeshCount(2);
        mesh.SetTriangles(0, std::vector<std::uint32_t>{0, 1, 2});
        mesh.SetTriangles(1, std::vector<std::uint32_t>{2, 3, 0});
        mesh.ResizeQuads(0, 2);
        sharer.SetSubMeshCount(1);
        sharer.ShareVertices(mesh);
        sharer.ShareTriangles(0, mesh, 0);
        sharer.ShareQuads(0, mesh, 0);
        other.SetSubMeshCount(1);
    }
    Mesh mesh;
    Mesh sharer;
    Mesh other;
};

TEST(MeshTest, EveryWriterGivesTheMeshANewRevision) {
    struct Case {
        const char* writer;
        std::function<void(WrittenMeshes&)> write;
    };
    // The same values that WrittenMeshes puts in, so the first case shows that a write counts as a
    // change even when no value differs.
    const std::vector<glm::vec3> vertices = Positions(4);
    const std::vector<std::uint32_t> triangles{0, 1, 2};
    // What counts is the call and not its effect: ResizeQuads(1, 0) leaves an empty list empty and
    // still needs a new revision. The cases that write through the sharer touch only lists it has
    // in common with mesh.
    const Case cases[] = {
        {"SetVertices, the same values", [&](WrittenMeshes& m) { m.mesh.SetVertices(vertices); }},
        {"ResizeVertices, the same size", [](WrittenMeshes& m) { m.mesh.ResizeVertices(4); }},
        {"SetColors", [](WrittenMeshes& m) { m.mesh.SetColors(std::vector<Color32>(4)); }},
        {"ResizeColors, the same size", [](WrittenMeshes& m) { m.mesh.ResizeColors(4); }},
        {"SetUVs", [](WrittenMeshes& m) { m.mesh.SetUVs(1, std::vector<glm::vec2>(4)); }},
        {"ResizeUVs, the same size", [](WrittenMeshes& m) { m.mesh.ResizeUVs(0, 4); }},
        {"SetSubMeshCount", [](WrittenMeshes& m) { m.mesh.SetSubMeshCount(3); }},
        {"SetTriangles", [&](WrittenMeshes& m) { m.mesh.SetTriangles(1, triangles); }},
        {"ResizeTriangles, the same size", [](WrittenMeshes& m) { m.mesh.ResizeTriangles(1, 3); }},
        {"ResizeQuads, the same size", [](WrittenMeshes& m) { m.mesh.ResizeQuads(1, 0); }},
        {"SetQuadFormat", [](WrittenMeshes& m) { m.mesh.SetQuadFormat(&Squares); }},
        {"ShareVertices", [](WrittenMeshes& m) { m.mesh.ShareVertices(m.other); }},
        {"ShareTriangles", [](WrittenMeshes& m) { m.mesh.ShareTriangles(1, m.other, 0); }},
        {"ShareQuads", [](WrittenMeshes& m) { m.mesh.ShareQuads(1, m.other, 0); }},
        {"Clear", [](WrittenMeshes& m) { m.mesh.Clear(); }},
        {"the sharer writes the shared vertices",
         [](WrittenMeshes& m) { m.sharer.ResizeVertices(4)[0] = glm::vec3(9); }},
        {"the sharer writes the shared index list",
         [&](WrittenMeshes& m) { m.sharer.SetTriangles(0, triangles); }},
        {"the sharer writes the shared quad list",
         [](WrittenMeshes& m) { m.sharer.ResizeQuads(0, 2); }},
        {"the sharer clears", [](WrittenMeshes& m) { m.sharer.Clear(); }},
        {"BoxMesh::Build",
         [](WrittenMeshes& m) {
             const BoxMesh::Box box{glm::vec3(0.0f), glm::vec3(1.0f)};
             BoxMesh::Build(std::span(&box, 1), 1.0f, m.mesh);
         }},
        {"WriteParticleQuads",
         [](WrittenMeshes& m) {
             // The contents of the two particles do not matter here, only that writing their quads
             // is noticed as a change of the mesh.
             const Particle particles[2] = {};
             WriteParticleQuads(particles, ParticleSettings{}, QuadFrame{}, m.mesh);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        // Built anew for each case, since some cases change which lists are shared or clear them.
        WrittenMeshes meshes;
        const std::uint64_t before = meshes.mesh.Revision();
        const std::uint64_t otherBefore = meshes.other.Revision();
        c.write(meshes);
        // The revision has to grow, not just differ, so a remembered value is always older than
        // the one after a write.
        EXPECT_GT(meshes.mesh.Revision(), before);
        EXPECT_EQ(meshes.other.Revision(), otherBefore) << "the mesh shared from is unchanged";
    }
}

TEST(MeshTest, ReadingChangesNoRevisionAndNoTwoMeshesShareOne) {
    WrittenMeshes meshes;
    const std::uint64_t revision = meshes.mesh.Revision();
    EXPECT_EQ(meshes.mesh.Vertices().size(), 4u);
    EXPECT_EQ(meshes.mesh.Quads(0).size(), 2u);
    // Working out the bounds must not count as a change, or asking for them would make the kept
    // result out of date at once.
    meshes.mesh.GetBounds();
    // WrittenMeshes sets no format, so null is already the current value. Unlike the list setters,
    // setting the same format again gives no new revision.
    meshes.mesh.SetQuadFormat(nullptr);  // as it was
    EXPECT_EQ(meshes.mesh.Revision(), revision);
    // Even two untouched meshes differ, so a revision remembered for one mesh does not match
    // another new one.
    EXPECT_NE(Mesh().Revision(), Mesh().Revision());
    EXPECT_NE(meshes.other.Revision(), revision);
}

TEST(MeshTest, ASharedListKeepsStampingTheMeshesThatMovedAndForgetsThoseDestroyed) {
    Mesh source;
    source.SetSubMeshCount(1);
    {
        // The inner scope ends the life of every mesh that shares with source, before source is
        // written for the last time.
        Mesh sharer;
        sharer.SetSubMeshCount(1);
        sharer.ShareQuads(0, source, 0);
        // The link is passed on by a move construction and then by a move assignment. A list that
        // went on stamping the address of the first sharer would miss the mesh that now holds it.
        Mesh moved(std::move(sharer));
        Mesh assigned;
        assigned = std::move(moved);
        std::uint64_t revision = source.Revision();
        assigned.ResizeQuads(0, 3);
        EXPECT_GT(source.Revision(), revision) << "written through the moved sharer";
        revision = assigned.Revision();
        // The opposite direction: source writes, and the mesh reached by two moves must get the
        // new revision.
        source.ResizeQuads(0, 1);
        EXPECT_GT(assigned.Revision(), revision) << "the moved sharer is stamped";
    }
    const std::uint64_t revision = source.Revision();
    source.ResizeQuads(0, 2);  // the sharer is gone: nothing stamps freed memory
    EXPECT_GT(source.Revision(), revision);
}

TEST(MeshTest, BoundsAreWorkedOutOnceAfterEachChange) {
    Mesh plain;
    EXPECT_TRUE(plain.IsEmpty());
    EXPECT_EQ(plain.GetBounds(), Mesh::Bounds{});
    // The minimum and maximum are taken for each axis on its own: x runs from -4 to 2, y from -2
    // to 5 and z from -6 to 3, so neither corner of the box is one of the vertices.
    plain.SetVertices(std::vector<glm::vec3>{{1, -2, 3}, {-4, 5, 0}, {2, 0, -6}});
    EXPECT_FALSE(plain.IsEmpty());
    EXPECT_EQ(plain.GetBounds(), (Mesh::Bounds{{-4, -2, -6}, {2, 5, 3}}));

    Mesh quads;
    quads.SetQuadFormat(&Squares);
    quads.SetSubMeshCount(2);
    // The square at 3 spans x from 3 to 4 and the one at 1 spans 1 to 2, both with z from 0 to 1.
    // Over both submeshes that makes (1, 0, 0) to (4, 0, 1), although the vertex list is empty.
    quads.ResizeQuads(0, 1)[0] = {{3, 0, 0, 0}};
    quads.ResizeQuads(1, 1)[0] = {{1, 0, 0, 0}};
    const int calls = Squares.calls;
    EXPECT_EQ(quads.GetBounds(), (Mesh::Bounds{{1, 0, 0}, {4, 0, 1}}));
    const int once = Squares.calls;
    // Only a rise is asked for, so the bounds may take one call a submesh or any other number.
    EXPECT_GT(once, calls);
    for (int frame = 0; frame < 5; ++frame) {
        quads.GetBounds();
    }
    EXPECT_EQ(Squares.calls, once) << "kept until the next change";

    // Without the square at 1 the smallest x goes up from 1 to 3. Bounds that were only ever
    // widened would still start at 1.
    quads.ResizeQuads(1, 0);
    EXPECT_EQ(quads.GetBounds(), (Mesh::Bounds{{3, 0, 0}, {4, 0, 1}}));
    EXPECT_GT(Squares.calls, once);
    EXPECT_FALSE(quads.IsEmpty());
    // Submesh 0 still holds its quad up to here. Dropping the count to 0 is enough to make the
    // mesh empty and its bounds the default ones.
    quads.SetSubMeshCount(0);
    EXPECT_TRUE(quads.IsEmpty());
    EXPECT_EQ(quads.GetBounds(), Mesh::Bounds{}) << "no quads left";
}

}  // namespace
}  // namespace Platform

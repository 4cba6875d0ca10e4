/*
 * Checks that a mesh collider holds the triangles of its mesh and places them by its object's
 * transform, seen through the rays that hit or miss. The voxel tests edit blocks in a small world,
 * where the colliders change only once the chunk's mesh is built again and handed over. The other
 * tests use a flat quad of two triangles, whose winding decides the side that rays can hit.
 * Editing a mesh in place is followed by Rebuild or SetMesh before the collider is asked again.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ChunkColliders.h"
#include "platform/core/Engine.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "render/ChunkRenderer.h"
#include "voxel/World.h"

namespace Platform {
namespace {

using VoxelEngine::BlockType;

// A stone floor with its top at y = 4 over two by two chunks, and a ray straight down onto the
// floor at (2.5, 2.5).
class MeshColliderTest : public testing::Test {
protected:
    MeshColliderTest() {
        // The floor has to be in the world before the colliders are made from it, which is why
        // they sit in an optional and are emplaced last.
        Testing::MakeFloor(world, 4);
        colliders.emplace(engine, world);
    }

    // The ray runs from y = 15 to y = -5, so it covers the whole height of the floor and gives the
    // top of the highest colliding block in that column.
    std::optional<float> HitHeight() {
        const auto hit = PhysicsWorld::Of(engine).Raycast({2.5f, 15, 2.5f}, {0, -1, 0}, 20);
        return hit ? std::optional(hit->point.y) : std::nullopt;
    }
    // Changes the world's block only; the colliders keep their old shape until the chunk is meshed
    // again.
    void Put(const VoxelEngine::Vector3i& at, BlockType type) {
        world.Set(at, VoxelEngine::Block(type, at.x, at.y, at.z));
    }

    Engine engine;
    VoxelEngine::World world{"floor", "", 2, 2, 2};
    // Declared after the engine and the world it was built with, so it is destroyed before them.
    std::optional<Testing::ChunkColliders> colliders;
};

TEST_F(MeshColliderTest, TheColliderFollowsTheChunkAfterEachRebuild) {
    struct Case {
        const char* name;
        VoxelEngine::Vector3i block;
        BlockType type;
        float height;  // where the ray then hits
    };
    // The cases build on each other in one column. After the last one the water at y = 12 hangs
    // over an empty cell, and the ray has to pass through both down to the stone's top at 10.
    const Case cases[] = {
        {"a block dug out of the floor", {2, 3, 2}, BlockType::Air, 3},
        {"a block set on the floor, in the chunk above", {2, 9, 2}, BlockType::Stone, 10},
        {"glass above it", {2, 11, 2}, BlockType::Glass, 12},
        {"water above that, which does not collide", {2, 12, 2}, BlockType::Water, 12},
        {"the glass taken away", {2, 11, 2}, BlockType::Air, 10},
    };
    float before = 4;
    ASSERT_EQ(HitHeight(), before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.block, c.type);
        // The block is already changed here, so a height other than the last one would mean the
        // collider follows the world without a rebuild.
        EXPECT_EQ(HitHeight(), before) << "not before the rebuild";
        colliders->Remesh(c.block);
        EXPECT_EQ(HitHeight(), c.height);
        before = c.height;
    }
}

// As the chunk object does it: disable the collider, rebuild the mesh, give it the mesh and
// enable it again.
TEST_F(MeshColliderTest, ADisabledColliderTakesItsMeshWhenEnabledAgain) {
    MeshCollider& collider = colliders->ColliderAt({2, 3, 2});
    const std::shared_ptr<Mesh> mesh = colliders->CollisionMeshAt({2, 3, 2});
    collider.SetEnabled(false);
    EXPECT_FALSE(collider.InWorld());
    EXPECT_EQ(HitHeight(), std::nullopt);

    Put({2, 3, 2}, BlockType::Air);
    mesh->Clear();
    // Render fills two meshes, one to draw and one to collide with; only the second matters here.
    Mesh render;
    VoxelEngine::ChunkRenderer::Render(world.ChunkAt(0, 0, 0), render, *mesh);
    collider.SetMesh(mesh);
    // Taking a mesh must not bring a disabled collider back into the world.
    EXPECT_EQ(HitHeight(), std::nullopt);
    collider.SetEnabled(true);
    EXPECT_EQ(HitHeight(), 3.0f);
    EXPECT_EQ(collider.SharedMesh(), mesh);
}

TEST(MeshColliderShapeTest, AMeshWithoutTrianglesIsNotInTheWorld) {
    Engine engine;
    auto mesh = std::make_shared<Mesh>();
    auto& collider = engine.CreateObject("Empty").AddComponent<MeshCollider>();
    EXPECT_FALSE(collider.InWorld()) << "no mesh";
    collider.SetMesh(mesh);
    EXPECT_FALSE(collider.InWorld()) << "no vertices";

    const glm::vec3 vertices[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    mesh->SetVertices(vertices);
    mesh->SetSubMeshCount(2);
    // The mesh was edited in place after SetMesh, so the collider is told to read it again.
    // Vertices and two empty submeshes still give it no shape.
    collider.Rebuild();
    EXPECT_FALSE(collider.InWorld()) << "no triangles";

    // The triangles are in the second submesh only, facing up.
    const std::uint32_t triangles[] = {0, 1, 2, 2, 3, 0};
    // The first submesh stays empty, so the collider has to gather triangles from all submeshes
    // and not just from the first.
    mesh->SetTriangles(1, triangles);
    collider.Rebuild();
    EXPECT_TRUE(collider.InWorld());
    const auto up = PhysicsWorld::Of(engine).Raycast({0.5f, 1, 0.5f}, {0, -1, 0}, 2);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->collider, &collider);
    EXPECT_FALSE(PhysicsWorld::Of(engine).Raycast({0.5f, -1, 0.5f}, {0, 1, 0}, 2).has_value())
        << "the back face";
}

TEST(MeshColliderShapeTest, RaysMeetTheMeshWhereItsObjectIsTurnedAndScaled) {
    struct Case {
        const char* name;
        glm::vec3 position;
        glm::vec3 angles;
        glm::vec3 scale;
        glm::vec3 origin;
        glm::vec3 direction;
        std::optional<glm::vec3> point;
    };
    // The quad covers x and z from 0 to 1 and faces up. Turning it 180 degrees about x moves it to
    // z -1..0 facing down, so only the ray from below hits. Turning it -90 degrees stands it on
    // the x axis, with y 0..1, facing -z.
    const Case cases[] = {
        {"moved", {3, 1, 0}, {0, 0, 0}, {1, 1, 1}, {3.5f, 5, 0.5f}, {0, -1, 0}, {{3.5f, 1, 0.5f}}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 1, 2}, {1.5f, 5, 1.5f}, {0, -1, 0}, {{1.5f, 0, 1.5f}}},
        {"beyond its size unscaled",
         {0, 0, 0},
         {0, 0, 0},
         {1, 1, 1},
         {1.5f, 5, 1.5f},
         {0, -1, 0},
         std::nullopt},
        {"turned over, from above",
         {0, 0, 0},
         {180, 0, 0},
         {1, 1, 1},
         {0.5f, 5, -0.5f},
         {0, -1, 0},
         std::nullopt},
        {"turned over, from below",
         {0, 0, 0},
         {180, 0, 0},
         {1, 1, 1},
         {0.5f, -5, -0.5f},
         {0, 1, 0},
         {{0.5f, 0, -0.5f}}},
        {"stood up facing -z",
         {0, 0, 0},
         {-90, 0, 0},
         {1, 1, 1},
         {0.5f, 0.5f, -5},
         {0, 0, 1},
         {{0.5f, 0.5f, 0}}},
    };
    const glm::vec3 vertices[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    const std::uint32_t triangles[] = {0, 1, 2, 2, 3, 0};
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(0, triangles);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        SceneObject& object = engine.CreateObject("Quad");
        object.GetTransform().SetPosition(c.position);
        object.GetTransform().SetRotation(EulerRotation(c.angles));
        object.GetTransform().SetLocalScale(c.scale);
        object.AddComponent<MeshCollider>().SetMesh(mesh);
        const auto hit = PhysicsWorld::Of(engine).Raycast(c.origin, c.direction, 20);
        ASSERT_EQ(hit.has_value(), c.point.has_value());
        if (hit) {
            EXPECT_NEAR(glm::distance(hit->point, *c.point), 0, 1e-5f);
            // Each direction in the table has length 1 and meets the quad head on, so a unit
            // normal facing the ray gives a dot product of -1.
            EXPECT_NEAR(glm::dot(hit->normal, c.direction), -1, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace Platform

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/QuadFormat.h"

namespace Platform {
namespace {

struct Triangle {
    glm::dvec3 a;
    glm::dvec3 b;
    glm::dvec3 c;
};

std::shared_ptr<Mesh> MakeMesh(const std::vector<Triangle>& triangles) {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (const Triangle& t : triangles) {
        for (const glm::dvec3& corner : {t.a, t.b, t.c}) {
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back(glm::vec3(corner));
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(0, indices);
    return mesh;
}

// The six faces of the unit cube from `low`, facing out.
std::vector<Triangle> Cube(const glm::dvec3& low, double size = 1) {
    struct Face {
        glm::dvec3 origin;
        glm::dvec3 u;
        glm::dvec3 v;  // u x v points out
    };
    const Face faces[] = {
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
    };
    std::vector<Triangle> triangles;
    for (const Face& f : faces) {
        const glm::dvec3 o = low + f.origin * size;
        const glm::dvec3 u = f.u * size;
        const glm::dvec3 v = f.v * size;
        triangles.push_back({o, o + u, o + u + v});
        triangles.push_back({o, o + u + v, o + v});
    }
    return triangles;
}

// Where a ray meets a triangle's front face, and how far inside its edges (in barycentric terms;
// negative outside).
struct Crossing {
    double distance;
    double inside;
};

std::optional<Crossing> Cross(const Triangle& t, const glm::dvec3& origin,
                              const glm::dvec3& direction) {
    const glm::dvec3 normal = glm::cross(t.b - t.a, t.c - t.a);
    const double facing = glm::dot(normal, direction);
    if (facing >= 0) {
        return std::nullopt;
    }
    const double distance = glm::dot(normal, t.a - origin) / facing;
    if (distance < 0) {
        return std::nullopt;
    }
    const glm::dvec3 p = origin + direction * distance;
    const double area = glm::dot(normal, normal);
    const double u = glm::dot(glm::cross(t.c - t.b, p - t.b), normal) / area;
    const double v = glm::dot(glm::cross(t.a - t.c, p - t.c), normal) / area;
    return Crossing{distance, std::min({u, v, 1 - u - v})};
}

// Triangles of every size from a hundredth of a unit to four, in and around a box of 12 units:
// many to a cell, and some reaching far out of the cell of their centre.
std::vector<Triangle> Soup(std::mt19937& random) {
    std::uniform_real_distribution<double> place(-2.0, 12.0);
    std::uniform_real_distribution<double> size(-1.0, 1.0);
    std::vector<Triangle> triangles;
    for (int i = 0; i < 2500; ++i) {
        const glm::dvec3 a(place(random), place(random), place(random));
        const double scale = std::pow(2.0, 2 * (size(random) - 0.5) * 2.2);
        const auto corner = [&] {
            return a + glm::dvec3(size(random), size(random), size(random)) * scale;
        };
        triangles.push_back({a, corner(), corner()});
    }
    return triangles;
}

// Casts random rays at `mesh`, whose triangles are `soup`, on a moved and stretched object and
// compares each with every triangle tried in turn.
void ExpectNearestFrontFaces(const std::vector<Triangle>& soup, std::shared_ptr<Mesh> mesh,
                             std::mt19937& random) {
    const glm::dvec3 position(-3, 2, 5);
    const glm::dvec3 scale(1.5, 0.75, 2);
    std::vector<Triangle> placed;
    for (const Triangle& t : soup) {
        // The mesh's float corners, as the collider sees them.
        const auto put = [&](const glm::dvec3& p) {
            return position + glm::dvec3(glm::vec3(p)) * scale;
        };
        placed.push_back({put(t.a), put(t.b), put(t.c)});
    }
    Engine engine;
    SceneObject& object = engine.CreateObject("Soup");
    object.GetTransform().SetPosition(glm::vec3(position));
    object.GetTransform().SetLocalScale(glm::vec3(scale));
    auto& collider = object.AddComponent<MeshCollider>();
    collider.SetMesh(std::move(mesh));
    const PhysicsWorld& physics = PhysicsWorld::Of(engine);

    std::uniform_real_distribution<float> start(-8.0f, 25.0f);
    std::normal_distribution<float> component(0.0f, 1.0f);
    std::uniform_real_distribution<float> reach(0.5f, 20.0f);
    int compared = 0;
    int hits = 0;
    for (int i = 0; i < 1200; ++i) {
        const glm::vec3 origin(start(random), start(random), start(random));
        const glm::vec3 direction =
            glm::normalize(glm::vec3(component(random), component(random), component(random)));
        const float maxDistance = reach(random);
        std::optional<double> nearest;
        std::optional<double> doubtful;
        for (const Triangle& t : placed) {
            const auto crossing = Cross(t, glm::dvec3(origin), glm::dvec3(direction));
            if (!crossing || crossing->distance > maxDistance + 1e-3 || crossing->inside < -1e-4) {
                continue;
            }
            auto& kept = crossing->inside > 1e-4 && crossing->distance < maxDistance - 1e-3
                             ? nearest
                             : doubtful;
            kept = std::min(kept.value_or(1e9), crossing->distance);
        }
        if (doubtful && (!nearest || *doubtful < *nearest + 1e-3)) {
            continue;
        }
        ++compared;
        const auto hit = physics.Raycast(origin, direction, maxDistance);
        ASSERT_EQ(hit.has_value(), nearest.has_value()) << "ray " << i;
        if (hit) {
            ++hits;
            ASSERT_NEAR(hit->distance, *nearest, 1e-3) << "ray " << i;
            ASSERT_EQ(hit->collider, &collider);
        }
    }
    EXPECT_GT(compared, 1100);
    EXPECT_GT(hits, 120);
}

// Quads whose corners a table holds, a quad's number in its first word.
class TableQuadFormat final : public QuadFormat {
public:
    explicit TableQuadFormat(std::vector<glm::vec3> corners) : _corners(std::move(corners)) {}

    std::string_view VertexSource() const override { return {}; }
    void Corners(std::span<const MeshQuad> quads, std::span<glm::vec3> corners) const override {
        for (std::size_t i = 0; i < quads.size(); ++i) {
            std::copy_n(_corners.begin() + 4 * quads[i].words[0], 4, corners.begin() + 4 * i);
        }
    }

private:
    std::vector<glm::vec3> _corners;
};

// The soup's triangles as quads, a fourth corner each: the triangles abc and cda, in two
// submeshes.
std::shared_ptr<Mesh> MakeQuadMesh(const std::vector<Triangle>& soup, std::mt19937& random,
                                   std::unique_ptr<TableQuadFormat>& format,
                                   std::vector<Triangle>& triangles) {
    std::uniform_real_distribution<double> size(-1.0, 1.0);
    std::vector<glm::vec3> corners;
    for (const Triangle& t : soup) {
        const glm::dvec3 d = t.a + glm::dvec3(size(random), size(random), size(random));
        for (const glm::dvec3& corner : {t.a, t.b, t.c, d}) {
            corners.push_back(glm::vec3(corner));
        }
        triangles.push_back({t.a, t.b, t.c});
        triangles.push_back({t.c, glm::dvec3(glm::vec3(d)), t.a});
    }
    format = std::make_unique<TableQuadFormat>(corners);
    auto mesh = std::make_shared<Mesh>();
    mesh->SetQuadFormat(format.get());
    mesh->SetSubMeshCount(2);
    const std::size_t half = soup.size() / 2;
    for (int subMesh = 0; subMesh < 2; ++subMesh) {
        const std::size_t first = subMesh == 0 ? 0 : half;
        const std::size_t count = subMesh == 0 ? half : soup.size() - half;
        std::span<MeshQuad> quads = mesh->ResizeQuads(subMesh, count);
        for (std::size_t i = 0; i < count; ++i) {
            quads[i] = {{static_cast<std::uint32_t>(first + i), 0, 0, 0}};
        }
    }
    return mesh;
}

// Rays through a triangle soup on a moved and stretched object against every triangle tried in
// turn: the same nearest front face, except where a ray passes within rounding of an edge. The
// soup as triangles of a plain mesh and as quads of a quad mesh.
TEST(MeshGridRayTest, RaysThroughATriangleSoupMeetTheNearestFrontFace) {
    for (const bool quads : {false, true}) {
        SCOPED_TRACE(quads ? "quads" : "triangles");
        std::mt19937 random(11);
        std::vector<Triangle> soup = Soup(random);
        std::unique_ptr<TableQuadFormat> format;
        std::shared_ptr<Mesh> mesh;
        if (quads) {
            std::vector<Triangle> triangles;
            mesh = MakeQuadMesh(soup, random, format, triangles);
            soup = triangles;
        } else {
            mesh = MakeMesh(soup);
        }
        ExpectNearestFrontFaces(soup, mesh, random);
    }
}

// A floor of two triangles 200 units wide, filed at its centre, and a small cube far from it.
class FarReachTest : public testing::Test {
protected:
    FarReachTest() {
        const Triangle floor[] = {{{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}},
                                  {{100, 0, 100}, {100, 0, -100}, {-100, 0, -100}}};
        std::vector<Triangle> triangles(std::begin(floor), std::end(floor));
        const std::vector<Triangle> cube = Cube({80, 0, 80}, 0.5);
        triangles.insert(triangles.end(), cube.begin(), cube.end());
        engine.CreateObject("Floor").AddComponent<MeshCollider>().SetMesh(MakeMesh(triangles));
    }

    Engine engine;
};

TEST_F(FarReachTest, CastsFindTrianglesThatReachFarOutOfTheirCells) {
    PhysicsWorld& physics = PhysicsWorld::Of(engine);
    for (const glm::vec3 at : {glm::vec3(90, 3, -95), glm::vec3(-99, 3, 99), glm::vec3(0, 3, 0)}) {
        SCOPED_TRACE(at.x);
        const auto ray = physics.Raycast(at, {0, -1, 0}, 5);
        ASSERT_TRUE(ray.has_value());
        EXPECT_NEAR(ray->point.y, 0.0f, 1e-6f);
        const auto sphere = physics.SphereCast(at, 0.5f, {0, -1, 0}, 5);
        ASSERT_TRUE(sphere.has_value());
        EXPECT_NEAR(sphere->distance, 2.5f, 1e-3f);
    }
    const auto onCube = physics.Raycast({80.25f, 3, 80.25f}, {0, -1, 0}, 5);
    ASSERT_TRUE(onCube.has_value());
    EXPECT_NEAR(onCube->point.y, 0.5f, 1e-6f);
}

TEST_F(FarReachTest, ACrateFallingFarFromTheFloorsCentreLandsOnIt) {
    SceneObject& crate = engine.CreateObject("Crate");
    crate.GetTransform().SetPosition({-90, 2, 90});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    engine.RunFrames(180, 1.0f / 60);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
}

// Unit cubes, each its own mesh collider, scattered far apart on both sides of the origin and
// added in an order that makes the grid of colliders grow again and again.
class ScatteredCubesTest : public testing::Test {
protected:
    ScatteredCubesTest() {
        const glm::vec3 places[] = {{0, 0, 0},    {40, 3, -7},   {-70, -20, 15},  {5, 60, -90},
                                    {-130, 8, 0}, {300, -2, 41}, {7.5f, 0, 0.5f}, {-3, -1, -200},
                                    {16, 16, 16}, {15, 16, 16}};
        for (const glm::vec3& place : places) {
            SceneObject& object = engine.CreateObject("Cube");
            object.GetTransform().SetPosition(place);
            auto& collider = object.AddComponent<MeshCollider>();
            collider.SetMesh(cube);
            cubes.push_back(&collider);
        }
    }

    const Collider* DownOnto(const glm::vec3& place) {
        const auto hit =
            PhysicsWorld::Of(engine).Raycast(place + glm::vec3(0.5f, 5, 0.5f), {0, -1, 0}, 10);
        return hit && std::abs(hit->point.y - (place.y + 1)) < 1e-5f ? hit->collider : nullptr;
    }

    Engine engine;
    std::shared_ptr<Mesh> cube = MakeMesh(Cube({0, 0, 0}));
    std::vector<MeshCollider*> cubes;
};

TEST_F(ScatteredCubesTest, RaysFindEachCubeWhereItIsAfterMovesAndRemovals) {
    for (MeshCollider* collider : cubes) {
        SCOPED_TRACE(collider->GetTransform().Position().x);
        EXPECT_EQ(DownOnto(collider->GetTransform().Position()), collider);
    }
    const glm::vec3 before = cubes[1]->GetTransform().Position();
    const glm::vec3 after(-500, 100, 500);
    cubes[1]->GetTransform().SetPosition(after);
    PhysicsWorld::Of(engine).SyncTransforms();
    EXPECT_EQ(DownOnto(before), nullptr) << "where it was";
    EXPECT_EQ(DownOnto(after), cubes[1]) << "where it went";

    cubes[2]->SetEnabled(false);
    EXPECT_EQ(DownOnto(cubes[2]->GetTransform().Position()), nullptr) << "disabled";
    for (MeshCollider* collider : {cubes[0], cubes[3], cubes[9]}) {
        EXPECT_EQ(DownOnto(collider->GetTransform().Position()), collider) << "the others stay";
    }
}

// A row of cubes along x and a box between two of them: a ray along the row meets the nearest,
// whether the other colliders are few, many (then found in the broadphase), or moved by a body.
TEST(NearestColliderTest, ARayAlongARowMeetsTheNearestOfMeshesAndBoxes) {
    struct Case {
        const char* name;
        int extraBoxes;  // far from the row
        bool rigidBody;  // the box in the row moved by a rigid body without gravity
        float originX;
        float directionX;
        int expected;  // the cube's index, or -1 for the box
    };
    const Case cases[] = {
        {"from the left", 0, false, -5, 1, 0},
        {"from the right", 0, false, 45, -1, 4},
        {"onto the box", 0, false, 18, -1, -1},
        {"onto the box among many others", 20, false, 18, -1, -1},
        {"past the box among many others", 20, false, 14, -1, 1},
        {"onto a rigid body's box", 0, true, 18, -1, -1},
        {"onto a cube beside a rigid body", 0, true, 17, 1, 2},
    };
    const std::shared_ptr<Mesh> cube = MakeMesh(Cube({0, 0, 0}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        std::vector<Collider*> cubes;
        for (int i = 0; i < 5; ++i) {
            SceneObject& object = engine.CreateObject("Cube");
            object.GetTransform().SetPosition({10.0f * i, 0, 0});
            auto& collider = object.AddComponent<MeshCollider>();
            collider.SetMesh(cube);
            cubes.push_back(&collider);
        }
        SceneObject& box = engine.CreateObject("Box");
        box.GetTransform().SetPosition({15.5f, 0.5f, 0.5f});
        auto& boxCollider = box.AddComponent<BoxCollider>();
        if (c.rigidBody) {
            box.AddComponent<Rigidbody>().SetUseGravity(false);
        }
        for (int i = 0; i < c.extraBoxes; ++i) {
            SceneObject& far = engine.CreateObject("Far");
            far.GetTransform().SetPosition({3.0f * i, -50, 0});
            far.AddComponent<BoxCollider>();
        }
        engine.RunFrame(1.0f / 60);
        const auto hit =
            PhysicsWorld::Of(engine).Raycast({c.originX, 0.5f, 0.5f}, {c.directionX, 0, 0}, 60);
        ASSERT_TRUE(hit.has_value());
        const Collider* expected = c.expected >= 0 ? cubes[c.expected] : &boxCollider;
        EXPECT_EQ(hit->collider, expected);
    }
}

}  // namespace
}  // namespace Platform

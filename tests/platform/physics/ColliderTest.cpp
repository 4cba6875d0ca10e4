/*
 * Checks that collider, character controller and rigidbody components take their fields from a
 * parsed template, and that a box collider in the physics world keeps up with its object. The
 * follow tests are tables of cases: each case builds a new BoxScene, applies one change through a
 * stored function, runs one frame and casts a ray along +x. Since the scene is new for each case,
 * no change leaks into the next. The x where the ray enters, or a miss, shows which shape the
 * physics world then holds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {
namespace {

// Frame time given to RunFrame. A change gets one such frame before the rays look for its effect.
constexpr float Step = 0.02f;

TEST(ColliderDataTest, TemplatesMakeCollidersWithTheirFields) {
    Engine engine;
    // The template names its components by strings such as Platform.BoxCollider, so the physics
    // types are registered before it is instantiated.
    RegisterPhysicsComponents(engine.Registry());
    const auto table = Template::Parse("Table", R"({
        "name": "Table", "position": [10, 0, 0], "layer": 8, "components": [
            {"type": "Platform.BoxCollider", "fields": {"center": [0, 1, 0], "size": [2, 0.5, 2]}},
            {"type": "Platform.Rigidbody", "fields": {
                "mass": 3, "drag": 0.5, "angularDrag": 0.2, "useGravity": false,
                "isKinematic": true}}],
        "children": [
            {"name": "Field", "components": [{"type": "Platform.CapsuleCollider",
                "fields": {"isTrigger": true, "radius": 0.25, "height": 3}}]},
            {"name": "Player", "position": [-5, 0, 0], "components": [
                {"type": "Platform.CharacterController", "fields": {"radius": 0.3,
                    "height": 1.6, "center": [0, 0.8, 0], "slopeLimit": 50, "stepOffset": 0.4,
                    "skinWidth": 0.02, "enableOverlapRecovery": false}}]}]
    })");
    // Capture starts after the parse and before Instantiate, so a line logged while the components
    // are made fails the test even if the fields come out right.
    LogCapture log;
    SceneObject& object = engine.Instantiate(*table);
    EXPECT_TRUE(log.Lines().empty());

    const auto* box = object.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Center(), glm::vec3(0, 1, 0));
    EXPECT_EQ(box->Size(), glm::vec3(2, 0.5f, 2));
    const auto* body = object.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Mass(), 3.0f);
    EXPECT_EQ(body->Drag(), 0.5f);
    // 0.2 has no exact float, yet the comparison is exact: the parsed field has to arrive as the
    // same float as the literal.
    EXPECT_EQ(body->AngularDrag(), 0.2f);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(box->AttachedRigidbody(), body);
    const auto* field =
        object.GetTransform().Find("Field")->Object().GetComponent<CapsuleCollider>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->IsTrigger());
    EXPECT_EQ(field->Radius(), 0.25f);
    EXPECT_EQ(field->Height(), 3.0f);
    const auto* mover =
        object.GetTransform().Find("Player")->Object().GetComponent<CharacterController>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->Radius(), 0.3f);
    EXPECT_EQ(mover->Height(), 1.6f);
    EXPECT_EQ(mover->Center(), glm::vec3(0, 0.8f, 0));
    EXPECT_EQ(mover->SlopeLimit(), 50.0f);
    EXPECT_EQ(mover->StepOffset(), 0.4f);
    EXPECT_EQ(mover->SkinWidth(), 0.02f);
    EXPECT_FALSE(mover->EnableOverlapRecovery());

    // The box's top at y = 1.25 on layer 8; the mover's capsule from y = 0 to 1.6 at x = 5.
    PhysicsWorld& physics = PhysicsWorld::Of(engine);
    // The table is at x = 10 and its box is 2 wide, so a ray at (10.5, 0.5) comes down on the box
    // but passes outside the trigger capsule of radius 0.25 on the table's own axis. The top, 1 +
    // 0.5 / 2, is exact in floats.
    const auto onBox = physics.Raycast({10.5f, 5, 0.5f}, {0, -1, 0}, 10, LayerBit(8));
    ASSERT_TRUE(onBox.has_value());
    EXPECT_EQ(onBox->point.y, 1.25f);
    const auto onMover = physics.Raycast({5, 5, 0}, {0, -1, 0}, 10);
    ASSERT_TRUE(onMover.has_value());
    EXPECT_EQ(onMover->collider, mover);
    // 0.8 + 1.6 / 2 is rounded in floats and the ray meets a round cap, hence the tolerance.
    EXPECT_NEAR(onMover->point.y, 1.6f, 1e-3f);
}

// A 1 x 1 x 2 box centred half a unit along z from its object at (5.5, 0.5, 0.5), so spanning
// x 5..6, y 0..1, z 0..2, under a parent; tests move, turn or scale it.
class BoxScene {
public:
    BoxScene() {
        // The parent stays at the origin here, so moving it later by 1 along x carries the box's
        // near face from x = 5 to 6.
        parent = &engine.CreateObject("Parent");
        SceneObject& object = engine.CreateObject("Box", &parent->GetTransform());
        object.GetTransform().SetPosition({5.5f, 0.5f, 0.5f});
        box = &object.AddComponent<BoxCollider>();
        box->SetSize({1, 1, 2});
        box->SetCenter({0, 0, 0.5f});
    }

    // Where a ray along +x at height 0.5 and depth z meets the box, if it does.
    std::optional<float> HitX(float z) {
        // Uses only the engine, so it can still be called after a test has destroyed the box or
        // the parent.
        const auto hit = PhysicsWorld::Of(engine).Raycast({0, 0.5f, z}, {1, 0, 0}, 20);
        return hit ? std::optional(hit->point.x) : std::nullopt;
    }

    Engine engine;
    SceneObject* parent = nullptr;
    BoxCollider* box = nullptr;
};

TEST(ColliderFollowTest, ACollidersShapeFollowsItsObjectFromTheNextStep) {
    struct Case {
        const char* name;
        std::function<void(BoxScene&)> change;
        float z;
        std::optional<float> x;
    };
    const Case cases[] = {
        {"as placed, centre offset along z", [](BoxScene&) {}, 1.4f, 5.0f},
        {"moved",
         [](BoxScene& t) {
             t.box->GetTransform().SetPosition({7.5f, 0.5f, 0.5f});
         },
         0.5f, 7.0f},
        {"parent moved",
         [](BoxScene& t) {
             t.parent->GetTransform().SetPosition({1, 0, 0});
         },
         0.5f, 6.0f},
        {"turned a quarter about y",
         [](BoxScene& t) {
             // The turn swings the centre offset from +z to +x, giving a centre at x = 6, and the
             // side of length 2 now lies along x. The box spans x 5..7 and z 0..1; a turn the
             // other way would put the near face at 4.
             t.box->GetTransform().SetRotation(EulerRotation({0, 90, 0}));
         },
         0.3f, 5.0f},
        {"scaled twice",
         [](BoxScene& t) {
             // Scale applies to size and centre offset alike: half the width is now 1, so the near
             // face is at 5.5 - 1 = 4.5, and the depth runs from z = -0.5 to 3.5. The next case
             // uses that depth, since z = 2.9 was outside the box before.
             t.box->GetTransform().SetLocalScale({2, 2, 2});
         },
         0.5f, 4.5f},
        {"scaled, beyond its old depth",
         [](BoxScene& t) {
             t.box->GetTransform().SetLocalScale({2, 2, 2});
         },
         2.9f, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxScene fresh;
        c.change(fresh);
        fresh.engine.RunFrame(Step);
        const std::optional<float> x = fresh.HitX(c.z);
        ASSERT_EQ(x.has_value(), c.x.has_value());
        if (x) {
            EXPECT_NEAR(*x, *c.x, 1e-5f);
        }
    }
}

TEST(ColliderFollowTest, OnlyLiveCollidersAreHit) {
    struct Case {
        const char* name;
        std::function<void(BoxScene&)> change;
    };
    const Case cases[] = {
        {"disabled", [](BoxScene& t) { t.box->SetEnabled(false); }},
        {"object inactive", [](BoxScene& t) { t.box->Object().SetActive(false); }},
        {"parent inactive", [](BoxScene& t) { t.parent->SetActive(false); }},
        {"destroyed", [](BoxScene& t) { t.engine.Destroy(*t.box); }},
        {"object destroyed", [](BoxScene& t) { t.engine.Destroy(*t.parent); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxScene fresh;
        // The hit before the change proves that the later miss comes from the change and not from
        // a badly aimed ray.
        ASSERT_TRUE(fresh.HitX(0.5f).has_value());
        c.change(fresh);
        fresh.engine.RunFrame(Step);
        EXPECT_FALSE(fresh.HitX(0.5f).has_value());
    }
    // Disabling and enabling with no frame in between has to leave the box hit at its old place.
    BoxScene scene;
    scene.box->SetEnabled(false);
    scene.box->SetEnabled(true);
    EXPECT_EQ(scene.HitX(0.5f), 5.0f) << "enabled again";
}

}  // namespace
}  // namespace Platform

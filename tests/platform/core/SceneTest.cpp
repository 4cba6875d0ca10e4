/*
 * Checks scene loading, single-instance components and transforms on a real engine. The Scenes
 * fixture registers a component type and adds two scenes parsed from JSON, which its tests load by
 * name; the other tests create their objects directly. Unloaded objects stop being found at once,
 * but their callbacks and their removal come at the end of the next frame, so the tests call
 * RunFrame before they check for those.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Template.h"
#include "support/RecordingComponent.h"

namespace Platform::Testing {

// The namespace is part of the text LogTag returns, so moving or renaming this class changes what
// the test below has to expect.
class Service : public SingleInstance<Service> {};

}  // namespace Platform::Testing

namespace Platform {
namespace {

using Testing::Recorder;
using Testing::RecordingComponent;
using Testing::Service;

class Scenes : public ::testing::Test {
protected:
    Scenes() {
        // The Start scene names this type by a string, so it has to be registered before that
        // scene is loaded.
        engine.Registry().Register<RecordingComponent>();
        engine.Assets().Add(SceneData::Parse("Start", R"({"objects": [
            {"name": "Camera", "tag": "MainCamera",
             "components": [{"type": "Platform.Testing.RecordingComponent"}]},
            {"name": "Menu", "children": [{"name": "Button", "tag": "Button"}]}]})"));
        engine.Assets().Add(SceneData::Parse("World", R"({"objects": [
            {"name": "Player", "tag": "Player"}]})"));
    }

    Engine engine;
};

TEST_F(Scenes, SingleLoadReplacesTheScenesAdditiveLoadAddsOne) {
    Scene& start = engine.Scenes().LoadScene("Start");
    EXPECT_EQ(&engine.Scenes().ActiveScene(), &start);
    ASSERT_NE(engine.FindWithTag("MainCamera"), nullptr);
    EXPECT_EQ(engine.FindWithTag("Button")->Name(), "Button");

    Scene& world = engine.Scenes().LoadScene("World", LoadSceneMode::Additive);
    EXPECT_EQ(&engine.Scenes().ActiveScene(), &start) << "additive loads keep the active scene";
    EXPECT_EQ(engine.Scenes().LoadedScenes().size(), 2u);
    EXPECT_EQ(&engine.FindWithTag("Player")->GetScene(), &world);

    // Three frames of 0.5 s add up to 1.5 s, which the single load below sets back to zero.
    engine.RunFrames(3, 0.5f);
    EXPECT_FLOAT_EQ(engine.Time().timeSinceSceneLoad, 1.5f);
    engine.Scenes().LoadScene("World");
    EXPECT_FLOAT_EQ(engine.Time().timeSinceSceneLoad, 0.0f);
    EXPECT_EQ(engine.FindWithTag("MainCamera"), nullptr) << "unloaded objects are not found";
    engine.RunFrame(0.5f);
    // World has been loaded twice by now, so a single Player shows that the additive copy went
    // with the other scenes.
    EXPECT_EQ(engine.FindObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(engine.Scenes().LoadedScenes().size(), 1u);
    EXPECT_EQ(engine.Scenes().GetSceneByName("Start"), nullptr);
}

TEST_F(Scenes, ObjectsThatSurviveSceneLoads) {
    engine.Scenes().LoadScene("Start");
    SceneObject& keeper = engine.CreateObject("Keeper");
    SceneObject& child = engine.CreateObject("Child", &keeper.GetTransform());
    // Moves the whole subtree to the persistent scene, which a single load leaves alone; the child
    // follows without a call of its own.
    engine.DontDestroyOnLoad(keeper);
    EXPECT_EQ(&child.GetScene(), &engine.Scenes().PersistentScene());
    // A handle can still be tested after the camera is destroyed, where a raw pointer would
    // dangle.
    Handle<SceneObject> camera(engine.FindWithTag("MainCamera"));

    engine.Scenes().LoadScene("World");
    engine.RunFrame(0.1f);
    EXPECT_FALSE(camera);
    EXPECT_EQ(engine.Find("Keeper"), &keeper);
    EXPECT_EQ(engine.Find("Child"), &child);
}

TEST_F(Scenes, UnloadedSceneObjectsGetTheirDestroyedCallbacks) {
    Recorder recorder;
    Scene& start = engine.Scenes().LoadScene("Start");
    // The scene load has already created and enabled this component, so a recorder attached now
    // sees only the events of the unload.
    engine.FindWithTag("MainCamera")->GetComponent<RecordingComponent>()->Attach(recorder, "cam");
    engine.Scenes().UnloadScene(start);
    EXPECT_TRUE(recorder.Take().empty()) << "at the end of the frame";
    engine.RunFrame(0.1f);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"cam.Disable", "cam.Destroy"}));
}

TEST_F(Scenes, MissingSceneThrows) {
    EXPECT_THROW(engine.Scenes().LoadScene("Nowhere"), AssetNotFound);
}

TEST(SingleInstance, StoresItselfSurvivesLoadsAndClearsOnDestroy) {
    Engine engine;
    EXPECT_EQ(Service::Instance(), nullptr);
    EXPECT_EQ(Service::LogTag(), "[Platform.Testing.Service] ");

    SceneObject& first = engine.CreateObject("first");
    // Adding the component stores it as the instance and also moves its root object to the
    // persistent scene.
    Service& firstService = first.AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), &firstService);
    EXPECT_EQ(&first.GetScene(), &engine.Scenes().PersistentScene()) << "a root survives loads";

    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& second = engine.CreateObject("second", &parent.GetTransform());
    Service& secondService = second.AddComponent<Service>();
    EXPECT_EQ(Service::Instance(), &secondService) << "the newest stores itself";
    EXPECT_NE(&second.GetScene(), &engine.Scenes().PersistentScene()) << "it has a parent";

    // Takes the second object along as a child, and with it the stored instance. The next Instance
    // call then finds the first service, which is still alive.
    engine.Destroy(parent);
    engine.RunFrame(0.1f);
    EXPECT_EQ(Service::Instance(), &firstService) << "looked up again by type";

    engine.Destroy(first);
    engine.RunFrame(0.1f);
    EXPECT_EQ(Service::Instance(), nullptr);
}

TEST(SingleInstance, DestroyingAnotherInstanceKeepsTheStoredOne) {
    Engine engine;
    Service& older = engine.CreateObject("older").AddComponent<Service>();
    Service& newer = engine.CreateObject("newer").AddComponent<Service>();
    // The stored instance is the newer one, so the end of the older must leave it in place.
    engine.Destroy(older);
    engine.RunFrame(0.1f);
    EXPECT_EQ(Service::Instance(), &newer);
}

TEST(Transforms, WorldValuesFollowTheParents) {
    Engine engine;
    SceneObject& parent = engine.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({1, 0, 0});
    parent.GetTransform().SetLocalRotation(EulerRotation({0, 90, 0}));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& child = engine.CreateObject("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});

    // The child's local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees about y to (0, 0,
    // -2) and moved by the parent's (1, 0, 0), which gives (1, 0, -2).
    const glm::vec3 world = child.GetTransform().Position();
    EXPECT_NEAR(world.x, 1, 1e-5f);
    EXPECT_NEAR(world.z, -2, 1e-5f);

    parent.GetTransform().SetLocalPosition({0, 5, 0});
    EXPECT_NEAR(child.GetTransform().Position().y, 5, 1e-5f) << "moving a parent moves children";

    const glm::vec3 before = child.GetTransform().Position();
    const glm::quat rotationBefore = child.GetTransform().Rotation();
    // Detaching keeps the world position, rotation and size, so the parent's scale of 2 moves into
    // the child's local scale.
    child.GetTransform().SetParent(nullptr);
    EXPECT_NEAR(glm::distance(child.GetTransform().Position(), before), 0, 1e-5f);
    // q and -q are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(child.GetTransform().Rotation(), rotationBefore)), 1, 1e-5f);
    EXPECT_NEAR(child.GetTransform().LocalScale().x, 2, 1e-5f);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
}

TEST(Transforms, EulerAnglesRoundTrip) {
    // 270 and 350 must come back as they are, not as -90 and -10, since the angles are compared
    // directly.
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 270, 0}, {350, 10, 5}};
    for (const glm::vec3& angles : cases) {
        const glm::vec3 back = EulerAngles(EulerRotation(angles));
        EXPECT_NEAR(glm::distance(back, angles), 0, 1e-3f)
            << angles.x << " " << angles.y << " " << angles.z;
    }
    // About y by 90 degrees turns +z (forward) to +x.
    const glm::vec3 forward = EulerRotation({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1, 1e-5f);
}

TEST(Transforms, ParentCannotBecomeItsOwnDescendant) {
    Engine engine;
    SceneObject& a = engine.CreateObject("a");
    SceneObject& b = engine.CreateObject("b", &a.GetTransform());
    // Would close a loop between the two objects. The call is ignored and both parent links stay
    // as they were.
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    EXPECT_EQ(b.GetTransform().Parent(), &a.GetTransform());
}

}  // namespace
}  // namespace Platform

/*
 * Checks that ChangeCameraCulling widens what a camera culls, from its own 60 degrees to 80,
 * without changing what it draws. The tests fire the camera's pre-cull and pre-render callbacks by
 * hand: the first swaps in the wider culling matrix, the second restores the usual one.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "render/ChangeCameraCulling.h"

namespace VoxelEngine {
namespace {

class ChangeCameraCullingTest : public testing::Test {
protected:
    ChangeCameraCullingTest() {
        Platform::SceneObject& object = engine.CreateObject("Camera");
        object.GetTransform().SetPosition({3, 4, 5});
        camera = &object.AddComponent<Platform::Camera>();
        camera->SetFieldOfView(60);
        camera->SetPixelSize(200, 100);
        camera->SetFarClipPlane(150);
        culling = &object.AddComponent<ChangeCameraCulling>();
        engine.RunFrame(0.02f);
    }

    // The aspect of 2 and the far plane of 150 repeat the camera setup above and must change with
    // it, since the matrices are compared exactly.
    glm::mat4 Projection(float fov) const {
        return glm::perspective(glm::radians(fov), 2.0f, camera->NearClipPlane(), 150.0f);
    }
    glm::mat4 Culling(float fov) const { return Projection(fov) * camera->WorldToCameraMatrix(); }

    Platform::Engine engine;
    Platform::Camera* camera = nullptr;
    ChangeCameraCulling* culling = nullptr;
};

TEST_F(ChangeCameraCullingTest, CullsWithTheWiderFieldAndDrawsWithTheCamerasOwn) {
    camera->FirePreCull();
    EXPECT_EQ(camera->CullingMatrix(), Culling(80));
    EXPECT_EQ(camera->ProjectionMatrix(), Projection(60)) << "the drawing projection is untouched";
    camera->FirePreRender();
    EXPECT_EQ(camera->CullingMatrix(), Culling(60));
}

TEST_F(ChangeCameraCullingTest, DisabledItLeavesTheCullingAlone) {
    culling->SetEnabled(false);
    camera->FirePreCull();
    EXPECT_EQ(camera->CullingMatrix(), Culling(60));

    // Disabling between the two callbacks must not leave the wide matrix behind.
    culling->SetEnabled(true);
    camera->FirePreCull();
    culling->SetEnabled(false);
    camera->FirePreRender();
    EXPECT_EQ(camera->CullingMatrix(), Culling(60)) << "a pass begun enabled is restored";
}

TEST_F(ChangeCameraCullingTest, DestroyedItNoLongerListensToTheCamera) {
    engine.Destroy(*culling);
    engine.RunFrame(0.02f);
    camera->FirePreCull();
    EXPECT_EQ(camera->CullingMatrix(), Culling(60));
}

}  // namespace
}  // namespace VoxelEngine

/*
 * Checks a camera's matrices, the choice of the main camera and the handlers fired before culling
 * and rendering. Points go through the culling matrix into clip space, where visible means that
 * each coordinate lies between -w and w. The main camera is looked up without naming an engine,
 * and is asked for again after each change to the candidates.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace Platform {
namespace {

// Dividing by w puts the middle of the view at 0 and its edges at -1 and 1, so w must not be 0.
glm::vec3 ToViewport(const glm::mat4& matrix, const glm::vec3& point) {
    const glm::vec4 clip = matrix * glm::vec4(point, 1.0f);
    return glm::vec3(clip) / clip.w;
}

TEST(CameraTest, MatricesPutWhatIsAheadInsideTheFrustum) {
    Engine engine;
    Camera& camera = engine.CreateObject("Eye").AddComponent<Camera>();
    camera.GetTransform().SetPosition({10, 5, 0});
    camera.GetTransform().SetRotation(EulerRotation({0, 90, 0}));  // looking along +x
    camera.SetPixelSize(160, 120);
    camera.SetFarClipPlane(100);
    EXPECT_FLOAT_EQ(camera.Aspect(), 160.0f / 120.0f);

    const glm::vec3 ahead = camera.WorldToCameraMatrix() * glm::vec4(30, 5, 0, 1);
    EXPECT_NEAR(ahead.z, -20.0f, 1e-4f) << "camera space looks down -z";

    struct Case {
        glm::vec3 Point;
        bool Inside;
    };
    // From the camera at x = 10 these lie 20, 20, -10, 99, 101 and 0.2 ahead. At 20 ahead, 20 *
    // tan 30 degrees is about 11.5, or 15.4 widened by the aspect of 4 / 3, so z = 19 falls
    // outside.
    const Case cases[] = {
        {{30, 5, 0}, true},   {{30, 5, 19}, false},  // beyond the 30 degree half angle
        {{0, 5, 0}, false},   {{109, 5, 0}, true},
        {{111, 5, 0}, false}, {{10.2f, 5, 0}, false},  // nearer than the near plane
    };
    const glm::mat4 culling = camera.CullingMatrix();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Point.x << "," << c.Point.y << "," << c.Point.z);
        const glm::vec4 clip = culling * glm::vec4(c.Point, 1.0f);
        // Under a perspective matrix a point behind the camera has a negative w, which keeps it
        // from passing as visible.
        const bool inside = clip.w > 0 && std::abs(clip.x) <= clip.w &&
                            std::abs(clip.y) <= clip.w && std::abs(clip.z) <= clip.w;
        EXPECT_EQ(inside, c.Inside);
    }
    EXPECT_NEAR(ToViewport(culling, {30, 5, 0}).x, 0.0f, 1e-5f);
    EXPECT_GT(ToViewport(culling, {30, 8, 0}).y, 0.0f) << "up is up";

    const glm::mat4 other = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f);
    camera.SetCullingMatrix(other);
    EXPECT_EQ(camera.CullingMatrix(), other);
    camera.ResetCullingMatrix();
    EXPECT_EQ(camera.CullingMatrix(), culling);
}

TEST(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Engine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    engine.CreateObject("Untagged").AddComponent<Camera>();
    SceneObject& firstObject = engine.CreateObject("First");
    firstObject.SetTag("MainCamera");
    Camera& first = firstObject.AddComponent<Camera>();
    SceneObject& secondObject = engine.CreateObject("Second");
    secondObject.SetTag("MainCamera");
    Camera& second = secondObject.AddComponent<Camera>();

    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    // Enabled last, it still comes before the second camera, so the order is not that of enabling.
    first.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &first);
    secondObject.SetActive(false);
    engine.Destroy(firstObject);
    // The frame lets the destruction take effect. The untagged camera is still enabled but does
    // not step in as main.
    engine.RunFrame(0.02f);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraTest, HandlersRunInOrderUntilRemoved) {
    Engine engine;
    Camera& camera = engine.CreateObject("Eye").AddComponent<Camera>();
    std::vector<std::string> calls;
    const int cullA = camera.AddPreCullHandler([&](Camera&) { calls.push_back("cullA"); });
    camera.AddPreCullHandler([&](Camera& c) {
        calls.push_back("cullB");
        EXPECT_EQ(&c, &camera);
    });
    // Declared ahead of the lambda, which reads it by reference when fired; by then it holds the
    // returned id. The handler so removes itself while the handlers are being run.
    int renderOnce = 0;
    renderOnce = camera.AddPreRenderHandler([&](Camera& c) {
        calls.push_back("render");
        c.RemovePreRenderHandler(renderOnce);
    });

    camera.FirePreCull();
    camera.FirePreRender();
    camera.RemovePreCullHandler(cullA);
    camera.FirePreCull();
    camera.FirePreRender();
    EXPECT_EQ(calls, (std::vector<std::string>{"cullA", "cullB", "render", "cullB"}));
}

}  // namespace
}  // namespace Platform

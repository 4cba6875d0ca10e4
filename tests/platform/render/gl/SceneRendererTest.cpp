/*
 * Runs whole engine frames with the scene renderer installed and checks what reaches the
 * off-screen target: which camera draws, which renderers appear, the interface on top and extra
 * draw sources. Coloured squares mostly stand 10 units ahead of the start position, so a few
 * sampled pixels tell which square is seen and from where. A test changes objects, runs a frame
 * and compares those pixels; a change shows no sooner than the next frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "GlTestContext.h"
#include "GlTestScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"

namespace Platform::GL {
namespace {

constexpr int Width = 160;
constexpr int Height = 120;
constexpr float Frame = 1.0f / 60;

// The cameras' background (0.2, 0.4, 0.8) times 255.
const Color32 Sky{51, 102, 204, 255};
const Color32 Red{255, 0, 0, 255};
const Color32 Green{0, 255, 0, 255};
const Color32 Yellow{255, 255, 0, 255};
const Color32 Black{0, 0, 0, 255};

// Where the squares 10 ahead at x = -4, 0 and 4 appear, and a point of sky above them.
struct Spots {
    Color32 left;
    Color32 centre;
    Color32 right;
    Color32 sky;
};

Spots SpotsOf(const Image& image) {
    // At distance 10, four units cover about 42 pixels, hence columns 80 - 42 = 38 and 80 + 42 =
    // 122 on the middle row. A camera moved 4 units to the right sees the centre square in the
    // left spot.
    return {PixelAt(image, 38, 60), PixelAt(image, 80, 60), PixelAt(image, 122, 60),
            PixelAt(image, 80, 10)};
}

void ExpectSpots(const Image& image, const Spots& expected) {
    const Spots actual = SpotsOf(image);
    EXPECT_TRUE(Near(actual.left, expected.left)) << "left";
    EXPECT_TRUE(Near(actual.centre, expected.centre)) << "centre";
    EXPECT_TRUE(Near(actual.right, expected.right)) << "right";
    EXPECT_TRUE(Near(actual.sky, expected.sky)) << "sky";
}

// A main camera at the origin looking along +z at a blue sky, the scene renderer drawing each
// frame of the engine into an off-screen target.
class SceneRendererTest : public testing::Test {
protected:
    SceneRendererTest() {
        ShaderGlobals::Reset();
        RenderSettings::Reset();
        _camera = &AddCamera("Eye", "MainCamera");
        // From here on a frame of the engine draws into `_target`, so RunFrame can read the
        // picture straight after it.
        _scene.Install(_target);
    }
    ~SceneRendererTest() override {
        ShaderGlobals::Reset();
        RenderSettings::Reset();
    }

    // The position is left at the origin, looking along +z; a test that needs another view moves
    // the camera afterwards. The tag decides whether it can be picked as the main camera.
    Camera& AddCamera(const std::string& name, const std::string& tag) {
        SceneObject& eye = _engine.CreateObject(name);
        eye.SetTag(tag);
        auto& camera = eye.AddComponent<Camera>();
        camera.SetBackgroundColor({0.2f, 0.4f, 0.8f, 1.0f});
        camera.SetFarClipPlane(100);
        return camera;
    }

    Image RunFrame() {
        _engine.RunFrame(Frame);
        return _target.ReadImage();
    }

    EglContext& _context = TestContext();
    Engine _engine;
    Ui::UiSystem _ui{_engine};
    FrameTarget _target{Width, Height};
    // Declared after the engine, the interface and the target it works with, so it is destroyed
    // before them.
    SceneRenderer _scene{_engine, &_ui};
    Camera* _camera = nullptr;
};

TEST_F(SceneRendererTest, EachFrameDrawsTheMainCamerasViewOfTheEnabledRenderers) {
    AddSquare(_engine, "Left", {-4, 0, 10}, {1, 0, 0, 1});
    AddSquare(_engine, "Centre", {0, 0, 10}, {0, 1, 0, 1});
    AddSquare(_engine, "Right", {4, 0, 10}, {1, 1, 0, 1});
    AddSquare(_engine, "Behind", {0, 0, -10}, {1, 1, 1, 1});

    ExpectSpots(RunFrame(), {Red, Green, Yellow, Sky});
    EXPECT_EQ(_camera->PixelWidth(), Width);
    // The square at z = -10 is behind the camera: it counts as culled and is not simply absent
    // from the counters.
    EXPECT_EQ(_scene.Stats().Visible, 3);
    EXPECT_EQ(_scene.Stats().Culled, 1);
    EXPECT_EQ(_scene.Stats().DrawCalls, 3);
    EXPECT_EQ(_scene.Stats().ProgramChanges, 1) << "one shader variant for all three";
    EXPECT_EQ(_scene.Stats().MaterialChanges, 3);

    _camera->GetTransform().SetPosition({4, 0, 0});  // the next frame sees the move
    const Spots moved = SpotsOf(RunFrame());
    EXPECT_TRUE(Near(moved.left, Green));
    EXPECT_TRUE(Near(moved.centre, Yellow));
}

TEST_F(SceneRendererTest, RenderersComeAndGoWithTheirEnabledStateAndTheirObjectsActivity) {
    MeshRenderer& left = AddSquare(_engine, "Left", {-4, 0, 10}, {1, 0, 0, 1});
    SceneObject& holder = _engine.CreateObject("Holder");
    // Hangs under Holder, so that switching off the parent alone has to hide it.
    AddSquare(_engine, "Centre", {0, 0, 10}, {0, 1, 0, 1}, &holder.GetTransform());
    MeshRenderer& right = AddSquare(_engine, "Right", {4, 0, 10}, {1, 1, 0, 1});
    struct Step {
        const char* change;
        std::function<void()> apply;
        Spots expected;
    };
    // The steps build on one another and run in this order. `left` may not be used after the step
    // that destroys its object.
    const Step steps[] = {
        {"all shown", [] {}, {Red, Green, Yellow, Sky}},
        {"left disabled", [&] { left.SetEnabled(false); }, {Sky, Green, Yellow, Sky}},
        {"right's object inactive",
         [&] { right.Object().SetActive(false); },
         {Sky, Green, Sky, Sky}},
        {"left enabled again", [&] { left.SetEnabled(true); }, {Red, Green, Sky, Sky}},
        {"centre's parent inactive", [&] { holder.SetActive(false); }, {Red, Sky, Sky, Sky}},
        {"all active again",
         [&] {
             holder.SetActive(true);
             right.Object().SetActive(true);
         },
         {Red, Green, Yellow, Sky}},
        // Destruction takes effect at the end of the frame.
        {"left destroyed, a frame later",
         [&] { _engine.Destroy(left.Object()); },
         {Red, Green, Yellow, Sky}},
        {"left gone", [] {}, {Sky, Green, Yellow, Sky}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        ExpectSpots(RunFrame(), step.expected);
    }
}

// Cameras and renderers are listed for the whole process; another engine's stay out, even a
// main camera that was created before this engine's.
TEST_F(SceneRendererTest, DrawsItsOwnEnginesMainCameraAndRenderersOnly) {
    AddSquare(_engine, "Mine", {-4, 0, 10}, {1, 0, 0, 1});
    _camera->Object().SetTag("Untagged");
    // From x = -4 this older camera would show the red square in the centre. The tagged camera at
    // the origin shows it on the left, so the spot tells which of them drew.
    _camera->GetTransform().SetPosition({-4, 0, 0});
    AddCamera("Main", "MainCamera");
    {
        Engine other;
        SceneObject& theirEye = other.CreateObject("Eye");
        theirEye.SetTag("MainCamera");
        theirEye.AddComponent<Camera>().GetTransform().SetPosition({4, 0, 0});
        AddSquare(other, "Theirs", {0, 0, 10}, {0, 1, 0, 1});
        // No scene renderer is installed for the other engine, so its frame leaves `_target` as it
        // is. Its green square must stay out of the next picture although it stands in the centre
        // spot's view.
        other.RunFrame(Frame);
        ExpectSpots(RunFrame(), {Red, Sky, Sky, Sky});
    }
    // Once more after the other engine has been destroyed along with its camera and renderer.
    ExpectSpots(RunFrame(), {Red, Sky, Sky, Sky});
}

TEST_F(SceneRendererTest,
       WithoutAMainCameraTheFirstEnabledCameraDrawsAndWithoutAnyTheFrameIsBlack) {
    AddSquare(_engine, "Centre", {0, 0, 10}, {0, 1, 0, 1});
    _camera->Object().SetTag("Untagged");
    Camera& second = AddCamera("Second", "Untagged");
    // Seen from x = -4, the square at x = 0 appears 4 units to the right, so the centre spot
    // stands for the first camera and the right spot for this one.
    second.GetTransform().SetPosition({-4, 0, 0});
    ExpectSpots(RunFrame(), {Sky, Green, Sky, Sky});

    _camera->SetEnabled(false);
    ExpectSpots(RunFrame(), {Sky, Sky, Green, Sky});

    second.SetEnabled(false);
    // The target is cleared to black, so the last camera's picture does not linger.
    ExpectSpots(RunFrame(), {Black, Black, Black, Black});
}

TEST_F(SceneRendererTest, TheInterfaceGoesOverTheSceneInTargetPixels) {
    AddSquare(_engine, "Left", {-4, 0, 10}, {1, 0, 0, 1});
    Ui::Canvas& canvas = Ui::UiTree::AddCanvas(_engine, "Canvas");
    // Over the upper half of the left square: half-transparent white.
    Ui::UiTree::AddImage(_engine, "Veil", canvas, {28, 60}, {20, 20}, {1, 1, 1, 0.5f});
    // The bottom-left corner, 40 × 30 pixels.
    Ui::UiTree::AddImage(_engine, "Corner", canvas, {0, 0}, {40, 30}, {0, 0, 0, 1});

    // Interface positions count up from the bottom, picture rows down from the top. The veil from
    // y = 60 to 80 covers rows 40 to 59, and the corner image covers rows 90 to 119 and columns 0
    // to 39; the checks below sit on both sides of those limits.
    const Image image = RunFrame();
    // Half white over red: red stays 255, the other channels rise from 0 to 128.
    EXPECT_TRUE(Near(PixelAt(image, 38, 55), {255, 128, 128, 255}));
    EXPECT_TRUE(Near(PixelAt(image, 38, 65), Red)) << "below the veil";
    EXPECT_TRUE(Near(PixelAt(image, 0, Height - 1), Black));
    EXPECT_TRUE(Near(PixelAt(image, 39, Height - 30), Black));
    EXPECT_TRUE(Near(PixelAt(image, 40, Height - 1), Sky));
    EXPECT_TRUE(Near(PixelAt(image, 0, Height - 31), Sky));
    EXPECT_EQ(_ui.ScreenSize(), glm::vec2(Width, Height));
    EXPECT_EQ(_scene.InterfaceDrawCalls(), 1) << "both quads are untextured";

    _camera->SetEnabled(false);
    const Image withoutCamera = RunFrame();
    // The interface is drawn even without a camera; half white over the black frame gives 128.
    EXPECT_TRUE(Near(PixelAt(withoutCamera, 38, 55), {128, 128, 128, 255}));
    EXPECT_TRUE(Near(PixelAt(withoutCamera, 80, 60), Black));
}

TEST_F(SceneRendererTest, DrawSourcesAddWhatIsNoMeshRenderer) {
    MeshRenderer& model = AddSquare(_engine, "Model", {0, 0, 0}, {0, 1, 0, 1});
    // Disabled, so that the model can reach the picture through the draw source alone.
    model.SetEnabled(false);
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(4, 0, 10));
    // The source is called while a frame is drawn and appends to its list. The item points at the
    // model's mesh and at its one material, and `place` is captured by reference, so they must
    // live until the source is removed.
    const int id = _scene.AddDrawSource([&](std::vector<DrawItem>& items) {
        items.push_back({&model.GetMesh(), std::span(&model.GetMaterial(), 1), place});
    });
    ExpectSpots(RunFrame(), {Sky, Sky, Green, Sky});

    _scene.RemoveDrawSource(id);
    ExpectSpots(RunFrame(), {Sky, Sky, Sky, Sky});
}

}  // namespace
}  // namespace Platform::GL

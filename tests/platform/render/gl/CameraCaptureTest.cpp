/*
 * Captures pictures from a camera through the static CameraCapture, which works while a
 * SceneRenderer is installed. The fixture draws one ordinary frame into a 160 x 120 target, with a
 * black image of the interface over everything. The tests then ask for pictures of other sizes and
 * check that the camera and the ordinary frames are left as they were.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GlTestContext.h"
#include "GlTestScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraCapture.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/SceneRenderer.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"

namespace Platform::GL {
namespace {

// The camera's background (0.2, 0.4, 0.8) times 255.
const Color32 Sky{51, 102, 204, 255};
const Color32 Red{255, 0, 0, 255};

// A red square ahead of the main camera, and an interface that covers the whole screen.
class CameraCaptureTest : public testing::Test {
protected:
    CameraCaptureTest() {
        // These settings are static and outlive a test, so values left by an earlier one are
        // dropped first.
        ShaderGlobals::Reset();
        RenderSettings::Reset();
        SceneObject& eye = _engine.CreateObject("Eye");
        eye.SetTag("MainCamera");
        _camera = &eye.AddComponent<Camera>();
        _camera->SetBackgroundColor({0.2f, 0.4f, 0.8f, 1.0f});
        AddSquare(_engine, "Square", {0, 0, 10}, {1, 0, 0, 1});
        Ui::Canvas& canvas = Ui::UiTree::AddCanvas(_engine, "Canvas");
        // Opaque black over the full target, so any red or blue in a capture shows that the
        // interface was left out.
        Ui::UiTree::AddImage(_engine, "Cover", canvas, {0, 0}, {160, 120}, {0, 0, 0, 1});
        _scene = std::make_unique<SceneRenderer>(_engine, &_ui);
        _scene->Install(_target);
        _engine.RunFrame(1.0f / 60);
    }

    // Members are built in this order and destroyed in reverse: the context is current before the
    // target is made, and the renderer goes before the target, interface and engine it was given.
    EglContext& _context = TestContext();
    Engine _engine;
    Ui::UiSystem _ui{_engine};
    FrameTarget _target{160, 120};
    std::unique_ptr<SceneRenderer> _scene;
    Camera* _camera = nullptr;
};

TEST_F(CameraCaptureTest, APictureOfWhatTheCameraSeesAtTheAskedSizeWithoutTheInterface) {
    ASSERT_TRUE(CameraCapture::IsInstalled());
    ASSERT_EQ(_camera->PixelWidth(), 160);
    const std::optional<Image> picture = CameraCapture::Render(*_camera, 64, 16);

    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width, 64);
    EXPECT_EQ(picture->Height, 16);
    // Four times as wide as high: the square is a few pixels in the middle.
    EXPECT_TRUE(Near(PixelAt(*picture, 32, 8), Red));
    EXPECT_TRUE(Near(PixelAt(*picture, 36, 8), Sky));
    EXPECT_TRUE(Near(PixelAt(*picture, 0, 0), Sky));
    // The capture had its own 4 : 1 shape, but the camera must report the target's size and aspect
    // again afterwards.
    EXPECT_EQ(_camera->PixelWidth(), 160);
    EXPECT_EQ(_camera->PixelHeight(), 120);
    EXPECT_FLOAT_EQ(_camera->Aspect(), 160.0f / 120.0f);

    _engine.RunFrame(1.0f / 60);
    EXPECT_TRUE(Near(PixelAt(_target.ReadImage(), 80, 60), {0, 0, 0, 255}))
        << "the frames still draw the interface";
}

TEST_F(CameraCaptureTest, NothingForASizeTheDriverRefusesOrOnceTheRendererIsGone) {
    for (const glm::ivec2 size : {glm::ivec2(0, 16), glm::ivec2(64, -1), glm::ivec2(1 << 20, 4)}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        // A fresh capture for each size, so the count of 1 means one error per refused call.
        LogCapture log;
        EXPECT_FALSE(CameraCapture::Render(*_camera, size.x, size.y).has_value());
        EXPECT_EQ(log.Count(LogLevel::Error, "Cannot capture the camera"), 1);
        EXPECT_EQ(_camera->PixelWidth(), 160);
    }
    EXPECT_TRUE(CameraCapture::Render(*_camera, 8, 8).has_value()) << "works again";

    // Destroying the renderer must withdraw both the capture and the engine's render stage, while
    // the engine itself lives on.
    _scene.reset();
    EXPECT_FALSE(CameraCapture::IsInstalled());
    EXPECT_FALSE(CameraCapture::Render(*_camera, 8, 8).has_value());
    EXPECT_FALSE(_engine.renderStage) << "the frames no longer draw";
}

}  // namespace
}  // namespace Platform::GL

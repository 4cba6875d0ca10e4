/*
 * Runs the screenshot hotkey against a real OpenGL scene and compares the written PNG with the
 * picture read back from the frame target. A first frame supplies the reference, a key press and a
 * second frame make the component write its file, and the decoded file must match in size and
 * pixels. The application paths point into a temporary folder meanwhile.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Keyboard.h"
#include "platform/io/AppPaths.h"
#include "platform/io/TempFolder.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/GlTestContext.h"
#include "platform/render/gl/GlTestScene.h"
#include "platform/render/gl/SceneRenderer.h"
#include "ui/CaptureScreenshot.h"

namespace VoxelGame {
namespace {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The hotkey with the OpenGL backend: the file holds the main camera's view at the size the
// frames draw it.
TEST(CaptureScreenshotGlTest, APressWritesThePictureTheFramesShowAsPng) {
    Platform::GL::EglContext& context = Platform::GL::TestContext();
    (void)context;
    Platform::ShaderGlobals::Reset();
    Platform::RenderSettings::Reset();
    Platform::TempFolder folder;
    // Kept for the end of the test, because the current paths are shared by the whole process.
    const Platform::AppPaths previous = Platform::AppPaths::Current();
    Platform::AppPaths::SetCurrent({folder / "data", folder / "config", folder / "cache"});
    {
        Platform::Engine engine;
        Platform::Keyboard keyboard{engine.Time()};
        Platform::SceneObject& eye = engine.CreateObject("Eye");
        eye.SetTag("MainCamera");
        eye.AddComponent<Platform::Camera>().SetBackgroundColor({0.2f, 0.4f, 0.8f, 1.0f});
        Platform::GL::AddSquare(engine, "Square", {1, 0, 10}, {1, 0, 0, 1});
        auto& shots = engine.CreateObject("Shots").AddComponent<CaptureScreenshot>();
        Platform::GL::FrameTarget target(96, 72);
        Platform::GL::SceneRenderer scene(engine);
        scene.Install(target);
        engine.RunFrame(1.0f / 60);
        // Read before the key press; nothing in the scene moves, so the next frame must look the
        // same.
        const Platform::Image frame = target.ReadImage();

        keyboard.Press(Platform::KeyCode::P);
        keyboard.Release(Platform::KeyCode::P);
        engine.RunFrame(1.0f / 60);

        ASSERT_TRUE(std::filesystem::exists(shots.ScreenshotPath()));
        const Platform::Image picture = Platform::ReadPng(ReadBytes(shots.ScreenshotPath()));
        EXPECT_EQ(picture.Width, 96);
        EXPECT_EQ(picture.Height, 72);
        EXPECT_TRUE(picture.Pixels == frame.Pixels) << "the same view, pixel for pixel";
        // Two blank pictures would also be equal, so this pixel, just right of the centre at (48,
        // 36), proves that the red square was drawn.
        EXPECT_TRUE(Platform::GL::Near(Platform::GL::PixelAt(picture, 55, 36), {255, 0, 0, 255}));
    }
    Platform::AppPaths::SetCurrent(previous);
}

}  // namespace
}  // namespace VoxelGame

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/input/Keyboard.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Png.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/gl/FrameTarget.h"
#include "platform/render/gl/GlTestContext.h"
#include "platform/render/gl/SceneRenderer.h"
#include "render/PerformanceManager.h"
#include "session/WorldSceneTest.h"
#include "ui/CaptureScreenshot.h"

namespace VoxelGame {
namespace {

constexpr float Frame = 1.0f / 30;
constexpr int Width = 160;
constexpr int Height = 120;

// The largest difference of any channel of any pixel.
int LargestDifference(const Platform::Image& a, const Platform::Image& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i) {
        largest = std::max(largest, std::abs(int(a.Pixels[i]) - int(b.Pixels[i])));
    }
    return largest;
}

// How many pixels differ by more than a few levels.
int DifferentPixels(const Platform::Image& a, const Platform::Image& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a.Pixels[i + c]) - int(b.Pixels[i + c])) > 8) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// The world scene drawn by the OpenGL backend into an off-screen picture each frame.
class WorldSceneGlTest : public WorldSceneTest {
protected:
    WorldSceneGlTest() {
        Platform::ShaderGlobals::Reset();
        Platform::RenderSettings::Reset();
        renderer.Install(target);
    }
    ~WorldSceneGlTest() override {
        Platform::ShaderGlobals::Reset();
        Platform::RenderSettings::Reset();
    }

    Platform::Image Draw() {
        engine.RunFrame(Frame);
        return target.ReadImage();
    }

    Platform::GL::EglContext& context = Platform::GL::TestContext();
    Platform::GL::FrameTarget target{Width, Height};
    Platform::GL::SceneRenderer renderer{engine};
};

// P, pressed twice: the first picture gets the number 0, the second finds it and takes 1.
TEST_F(WorldSceneGlTest, PWritesTheNextNumberedPictureIntoTheDataFolder) {
    Platform::Keyboard keyboard{engine.Time()};
    ChooseWorld("harbour");
    engine.Scenes().LoadScene("TarrowindPlayer");
    engine.RunFrames(3, Frame);
    const std::string day = CaptureScreenshot::ShortDate(std::time(nullptr));
    for (int number : {0, 1}) {
        SCOPED_TRACE(number);
        keyboard.Press(Platform::KeyCode::P);
        keyboard.Release(Platform::KeyCode::P);
        engine.RunFrames(3, Frame);
        const std::filesystem::path file =
            folder.Data() / ("Scale_Screen_" + day + "_" + std::to_string(number) + ".png");
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        const auto bytes = Platform::ReadFileBytes(file);
        ASSERT_TRUE(bytes);
        const Platform::Image picture = Platform::ReadPng(*bytes);
        EXPECT_EQ(picture.Width, Width);
        EXPECT_EQ(picture.Height, Height);
    }
    EXPECT_TRUE(log.Contains("SCREENSHOT ALREADY EXISTS"));
}

// After a slow-frame cut the fog fades the world into the sky behind it: with the fog's ramp
// moved to the camera, the fogged world shows exactly its sky.
TEST_F(WorldSceneGlTest, FogFadesTheWorldIntoTheSkyBehindIt) {
    ASSERT_NE(OpenHarbour(), nullptr);
    const Platform::Image world = Draw();
    engine.FindObjectOfType<VoxelEngine::PerformanceManager>()->ClipFarDistance(-1);
    Platform::ShaderGlobals::SetGlobalFloat("_fogNearClipPlane", -1.0f);
    Platform::ShaderGlobals::SetGlobalFloat("_fogDeltaClipPlane", 1e-4f);
    const Platform::Image fogged = Draw();

    for (Platform::Transform* chunk : engine.Find("World")->GetTransform().Children()) {
        chunk->Object().SetActive(false);
    }
    const Platform::Image sky = Draw();
    EXPECT_GT(DifferentPixels(world, sky), Width * Height / 5) << "the world fills the view";
    EXPECT_LE(LargestDifference(fogged, sky), 3);
}

}  // namespace
}  // namespace VoxelGame

/*
 * Checks how a device's hardware figures choose a performance level, and how that level and then
 * the measured frame rate drive the camera's far plane, the fog, the wider culling, the LOD limit
 * and the optional objects. The level tests ask the manager's static functions directly. The
 * fixture tests build a small JSON scene on a supplied device, run frames of a chosen length and
 * read the results back from the camera and the render globals. The device, the shader globals and
 * the render settings are process-wide, so they have to be reset around each scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderGlobals.h"
#include "render/ChangeCameraCulling.h"
#include "render/PerformanceManager.h"
#include "render/PerformanceManagerComponents.h"

namespace VoxelEngine {
namespace {

using Performance = PerformanceManager::DevicePerformance;
using Platform::RenderSettings;
using Platform::ShaderGlobals;

// The distances and times expected below rest on these fields: the far plane starts at 300 and
// halves to 150 and 75, and the next half, 37.5, is raised to the minimum of 50. One object
// carries both the camera and the culling component, so both references name the id "camera".
constexpr const char* WorldJson = R"({"name": "World", "children": [
    {"name": "Camera", "id": "camera", "tag": "MainCamera", "components": [
        {"type": "Platform.Camera", "fields": {"farClipPlane": 300}},
        {"type": "VoxelEngine.ChangeCameraCulling", "fields": {"_cullingFov": 80}}]},
    {"name": "Clouds", "id": "clouds"},
    {"name": "Performance", "components": [{"type": "VoxelEngine.PerformanceManager", "fields": {
        "_targetFPS": 20, "_targetFPSIntervalThreshold": 2, "_updateInterval": 0.1,
        "_minFarClipValue": 50, "_camera": "camera", "_cameraCulling": "camera",
        "_disableObjects": ["clouds"]}}]}]})";

// Clears every hardware limit, so a test that changes one figure knows that this figure alone
// decided the level.
Platform::DeviceInfo StrongPhone() {
    Platform::DeviceInfo device;
    device.Platform = Platform::DevicePlatform::Android;
    device.ProcessorCount = 4;
    device.ProcessorFrequency = 2000;
    device.SystemMemorySize = 2048;
    device.GraphicsMemorySize = 512;
    device.GraphicsShaderLevel = 45;
    return device;
}

// 1024 MB is enough on its own for the Lowest level, because the memory limit counts as too
// little; 1025 MB would be Default.
Platform::DeviceInfo WeakPhone() {
    Platform::DeviceInfo device = StrongPhone();
    device.SystemMemorySize = 1024;
    return device;
}

// A desktop below every one of the phone's limits.
Platform::DeviceInfo WeakDesktop() {
    // Memory is already at the phone's limit here, and the lines below push the other figures
    // under theirs. The platform is then the one thing that keeps this device at Default.
    Platform::DeviceInfo device = WeakPhone();
    device.Platform = Platform::DevicePlatform::LinuxDesktop;
    device.ProcessorCount = 2;
    device.ProcessorFrequency = 800;
    device.GraphicsMemorySize = 128;
    device.GraphicsShaderLevel = 30;
    return device;
}

// The world scene's camera, optional objects and performance manager on a supplied device.
class PerformanceManagerTest : public testing::Test {
protected:
    // Static state outlives the fixture, so a supplied phone or an enabled fog would leak into the
    // next test. The engine is a member and is torn down after this body, so whatever its
    // components write while they go is cleared by the resets in CreateWorld.
    ~PerformanceManagerTest() override {
        Platform::DeviceInfo::Reset();
        ShaderGlobals::Reset();
        RenderSettings::Reset();
    }

    // The device is supplied and the globals are cleared before the scene exists, so the manager
    // cannot start from the machine's own figures. Component types are registered before the
    // template that names them is instantiated.
    void CreateWorld(const Platform::DeviceInfo& device) {
        Platform::DeviceInfo::Supply(device);
        ShaderGlobals::Reset();
        RenderSettings::Reset();
        engine.Registry().Register<Platform::Camera>();
        RegisterPerformanceManagerComponents(engine.Registry());
        Platform::LogCapture log;
        Platform::SceneObject& world =
            engine.Instantiate(*Platform::Template::Parse("World", WorldJson));
        // The text after << is evaluated only when the check fails, so front() is not reached on
        // an empty log.
        EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;
        camera = world.GetComponentInChildren<Platform::Camera>();
        culling = world.GetComponentInChildren<ChangeCameraCulling>();
        manager = world.GetComponentInChildren<PerformanceManager>();
        clouds = &world.GetTransform().Find("Clouds")->Object();
        ASSERT_TRUE(camera && culling && manager);
    }

    // Runs frames of the given duration until the far plane changes or the time runs out;
    // gives the seconds it took.
    float RunUntilCut(float frame, float limit) {
        // Exact comparison works because the far plane keeps its value bit for bit between cuts.
        // If nothing changes, the result is at least the limit, so callers tell a cut from a
        // timeout by the time returned.
        const float before = camera->FarClipPlane();
        float elapsed = 0;
        while (elapsed < limit && camera->FarClipPlane() == before) {
            engine.RunFrame(frame);
            elapsed += frame;
        }
        return elapsed;
    }

    // Runs the first frame, after which a Default device has the camera's whole view distance,
    // no fog and the wider culling.
    void ExpectADefaultStart() {
        engine.RunFrame(0.02f);
        EXPECT_FLOAT_EQ(camera->FarClipPlane(), 300);
        EXPECT_FLOAT_EQ(manager->FarClipPlane(), 300);
        ExpectFog(false, 300);
        EXPECT_TRUE(culling->Enabled());
        EXPECT_EQ(ShaderGlobals::GlobalMaximumLOD(), 250);
        EXPECT_TRUE(clouds->ActiveSelf());
    }

    // The fog band is 7.5 deep and ends at the far plane: for 50 it starts at 42.5. Both distances
    // are expected with the fog off too, for example 292.5 at 300, and the shader keyword must
    // agree with the render setting.
    static void ExpectFog(bool on, float far) {
        EXPECT_EQ(ShaderGlobals::IsKeywordEnabled("FOG_ON"), on);
        EXPECT_EQ(RenderSettings::Fog(), on);
        EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_fogNearClipPlane"), far - 7.5f);
        EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_fogDeltaClipPlane"), 7.5f);
    }

    Platform::Engine engine;
    // These pointers are null until CreateWorld and point into objects owned by the engine, so
    // they must not be used after their object is destroyed.
    Platform::Camera* camera = nullptr;
    ChangeCameraCulling* culling = nullptr;
    PerformanceManager* manager = nullptr;
    Platform::SceneObject* clouds = nullptr;
};

TEST(PerformanceManagerLevelTest, AndroidByItsHardwareEveryOtherPlatformDefault) {
    struct Case {
        const char* name;
        void (*change)(Platform::DeviceInfo&);
        Performance performance;
    };
    using Platform::DevicePlatform;
    // Neighbouring values pin each limit and the side it falls on: 1024 MB, 256 MB of graphics
    // memory and shader level 35 are still Lowest, while 1500 MHz and 4 cores are already Default.
    const Case cases[] = {
        {"4 cores, 2048 MB, 512 MB, level 45, 2000 MHz", [](auto&) {}, Performance::Default},
        {"1024 MB of memory", [](auto& d) { d.SystemMemorySize = 1024; }, Performance::Lowest},
        {"1025 MB of memory", [](auto& d) { d.SystemMemorySize = 1025; }, Performance::Default},
        {"3 cores", [](auto& d) { d.ProcessorCount = 3; }, Performance::Lowest},
        {"shader level 35", [](auto& d) { d.GraphicsShaderLevel = 35; }, Performance::Lowest},
        {"shader level 36", [](auto& d) { d.GraphicsShaderLevel = 36; }, Performance::Default},
        {"256 MB graphics", [](auto& d) { d.GraphicsMemorySize = 256; }, Performance::Lowest},
        {"257 MB graphics", [](auto& d) { d.GraphicsMemorySize = 257; }, Performance::Default},
        {"1499 MHz", [](auto& d) { d.ProcessorFrequency = 1499; }, Performance::Lowest},
        {"1500 MHz", [](auto& d) { d.ProcessorFrequency = 1500; }, Performance::Default},
        {"a desktop with 2 cores",
         [](auto& d) {
             d.Platform = DevicePlatform::LinuxDesktop;
             d.ProcessorCount = 2;
         },
         Performance::Default},
        {"a desktop at 800 MHz",
         [](auto& d) {
             d.Platform = DevicePlatform::LinuxDesktop;
             d.ProcessorFrequency = 800;
         },
         Performance::Default},
        {"a desktop below every limit", [](auto& d) { d = WeakDesktop(); }, Performance::Default},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::DeviceInfo device = StrongPhone();
        c.change(device);
        EXPECT_EQ(PerformanceManager::PerformanceOf(device), c.performance);
        // PerformanceOf judges its argument, while the next two calls read the supplied device, so
        // both routes must agree.
        Platform::DeviceInfo::Supply(device);
        EXPECT_EQ(PerformanceManager::GetDevicePerformanceLevel(), c.performance);
        EXPECT_EQ(PerformanceManager::IsLowEndDevice(), c.performance == Performance::Lowest);
    }
    // There is no fixture here to undo the last Supply.
    Platform::DeviceInfo::Reset();
}

TEST(PerformanceManagerLevelTest, ThisMachineIsDefault) {
    Platform::DeviceInfo::Reset();
    EXPECT_EQ(PerformanceManager::GetDevicePerformanceLevel(), Performance::Default);
}

TEST_F(PerformanceManagerTest, ADefaultDeviceKeepsTheViewDistanceWithoutFog) {
    CreateWorld(StrongPhone());
    ExpectADefaultStart();
}

// A slow desktop starts with the whole view distance; the frame-rate watch cuts it once the
// frames are slow.
TEST_F(PerformanceManagerTest, ASlowDesktopKeepsTheViewDistanceUntilItsFramesAreSlow) {
    CreateWorld(WeakDesktop());
    ExpectADefaultStart();
    // The cut is due after about 4 s at 15 fps; the 4.5 s bound leaves room for the start.
    EXPECT_LT(RunUntilCut(1.0f / 15.0f, 10), 4.5f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 150);
}

TEST_F(PerformanceManagerTest, ALowestDeviceStartsAt50WithFogAndWithoutTheWiderCulling) {
    CreateWorld(WeakPhone());
    engine.RunFrame(0.02f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 50);
    EXPECT_FLOAT_EQ(manager->FarClipPlane(), 50);
    ExpectFog(true, 50);
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat("_fogNearClipPlane"), 42.5f);
    EXPECT_FALSE(culling->Enabled());
    // An active culling component could replace the matrix at this event. Here the plain
    // projection times view must remain.
    camera->FirePreCull();
    EXPECT_EQ(camera->CullingMatrix(), camera->ProjectionMatrix() * camera->WorldToCameraMatrix());
    EXPECT_EQ(ShaderGlobals::GlobalMaximumLOD(), 125);
    EXPECT_FALSE(clouds->ActiveSelf());
}

TEST_F(PerformanceManagerTest, ASteady15FpsHalvesTheViewDistanceEveryFourSecondsDownTo50) {
    CreateWorld(StrongPhone());
    const float frame = 1.0f / 15.0f;
    struct Cut {
        float far;
        bool cloudsActive;
    };
    // Each two-frame interval uses up 1/15 s of the two seconds' tolerance.
    const Cut cuts[] = {{150, false}, {75, false}, {50, false}};
    // A frame lasts 1/15 s, so two frames fill the 0.1 s update interval. The 2 s tolerance lasts
    // 30 such intervals, which is 60 frames or 4 s. Each cut starts with a full tolerance again,
    // so the same time is expected three times.
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.far);
        EXPECT_NEAR(RunUntilCut(frame, 10), 4.0f, 0.15f);
        EXPECT_FLOAT_EQ(camera->FarClipPlane(), cut.far);
        EXPECT_FLOAT_EQ(manager->FarClipPlane(), cut.far);
        ExpectFog(true, cut.far);
        EXPECT_EQ(clouds->ActiveSelf(), cut.cloudsActive);
    }
    // At the floor the distance cannot change, so this runs the full 10 s.
    RunUntilCut(frame, 10);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 50) << "the floor";
}

TEST_F(PerformanceManagerTest, OneFastIntervalRestoresTheWholeTolerance) {
    CreateWorld(StrongPhone());
    const float slow = 1.0f / 15.0f;
    // 54 frames are 27 intervals, which use 27/15 = 1.8 s of the 2 s tolerance, just short of a
    // cut.
    engine.RunFrames(54, slow);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 300) << "3.6 s of the 4 used up";
    // Three frames of 0.04 s last 0.12 s and so fill one interval; two would last only 0.08 s.
    engine.RunFrames(3, 1.0f / 25.0f);
    EXPECT_NEAR(RunUntilCut(slow, 10), 4.0f, 0.15f);
    EXPECT_FLOAT_EQ(camera->FarClipPlane(), 150);
}

TEST_F(PerformanceManagerTest, AClipToAGivenDistanceTakesItAndHalvingStopsAtTheFloor) {
    CreateWorld(StrongPhone());
    engine.RunFrame(0.02f);
    struct Case {
        float argument;
        float far;
    };
    // The cases run on one manager, each from the distance the last one left. -1 halves: 120 gives
    // 60, and then 30 is raised to 50. A given distance skips the floor and the scene's 300, so 0
    // and 400 are taken as they are, and the last -1 makes 200 of 400.
    const Case cases[] = {{120, 120}, {-1, 60}, {-1, 50}, {0, 0}, {400, 400}, {-1, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        manager->ClipFarDistance(c.argument);
        EXPECT_FLOAT_EQ(camera->FarClipPlane(), c.far);
        ExpectFog(true, c.far);
    }
}

TEST_F(PerformanceManagerTest, DestructionTurnsTheFogOffForTheNextScene) {
    CreateWorld(WeakPhone());
    manager->SetFogColor({0.2f, 0.3f, 0.4f, 1.0f});
    EXPECT_EQ(RenderSettings::FogColor(), glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
    engine.RunFrame(0.02f);
    engine.Destroy(manager->Object());
    // The fog is checked only after a further frame, which lets the destruction take effect. The
    // distances stay at those for 50; just the keyword and the setting go off.
    engine.RunFrame(0.02f);
    ExpectFog(false, 50);
    EXPECT_EQ(RenderSettings::FogColor(), glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
}

}  // namespace
}  // namespace VoxelEngine

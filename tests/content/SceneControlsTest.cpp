/*
 * Tests the on-screen controls by instantiating them from the scene file and pressing on them with
 * a simulated pointer. The fixture mounts the bundle that holds the pictures, builds the
 * "Controls" object and runs one frame and one UI update to settle the layout. Tests then find an
 * image by object name, turn a fraction of its rectangle into a screen point and send presses
 * there. The outcome is read from the sprites, the captured log, or the engine's input axes and
 * buttons.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/BuiltContent.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerComponents.h"
#include "support/ContentFile.h"

namespace VoxelEngine {
namespace {

using nlohmann::json;

constexpr float Frame = 0.02f;

// The world scene's on-screen controls on a 1920 x 1080 screen, their pictures from the built
// bundle.
class SceneControlsTest : public testing::Test {
protected:
    // Component types are registered and the bundle mounted before the object is instantiated,
    // since building it needs the types and its images name pictures from the bundle.
    SceneControlsTest() {
        Platform::Ui::RegisterUiComponents(engine.Registry());
        RegisterPlayerComponents(engine.Registry());
        _bundle = Platform::AssetBundle::LoadFromFile(
            ::Testing::EmbeddedBundleFile("voxelplayerworldembedded_v1"));
        _bundle->Mount(engine.Assets());
        const json scene = json::parse(::Testing::ReadContentFile("scenes/TarrowindPlayer.json"));
        for (const json& object : scene["objects"]) {
            // The default "" lets scene objects without a name pass by instead of making the
            // lookup throw.
            if (object.value("name", "") == "Controls") {
                _controls = &engine.Instantiate(Platform::Template("Controls", object));
            }
        }
        ui.SetScreenSize({1920, 1080});
        engine.RunFrame(Frame);
        ui.Update();
    }
    ~SceneControlsTest() override { _bundle->Unmount(engine.Assets()); }

    // Also on the inactive fly panel.
    Platform::Ui::Image& ImageOf(const std::string& name) {
        Platform::Transform* found = FindBelow(_controls->GetTransform(), name);
        EXPECT_NE(found, nullptr) << name;
        return *found->Object().GetComponent<Platform::Ui::Image>();
    }
    // Searches depth first and returns the first match, looking at a child before its own
    // children. The starting transform itself is not compared, and null means that nothing below
    // it has the name.
    static Platform::Transform* FindBelow(Platform::Transform& parent, const std::string& name) {
        for (Platform::Transform* child : parent.Children()) {
            if (child->Object().Name() == name) {
                return child;
            }
            if (Platform::Transform* found = FindBelow(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }
    // The screen point at a fraction of the image's rectangle from its lower-left corner.
    glm::vec2 PointIn(const std::string& name, const glm::vec2& fraction) {
        const Platform::Ui::Rect rect = ImageOf(name).GetRectTransform()->ScreenRect();
        return rect.min + fraction * rect.Size();
    }
    // Moves pointer 0 and updates the UI at once, so a press, a drag and a release take one call
    // each.
    void Pointer(const glm::vec2& at, bool pressed) {
        ui.Pointers().Set(0, at, pressed);
        ui.Update();
    }

    // Declared before the engine, so capturing starts before the engine and the controls are built
    // and their messages are in the log too.
    Platform::LogCapture log;
    Platform::Engine engine;
    Platform::Ui::UiSystem ui{engine};
    std::shared_ptr<Platform::AssetBundle> _bundle;
    Platform::SceneObject* _controls = nullptr;
};

TEST_F(SceneControlsTest, EveryControlShowsItsGeneratedPicture) {
    for (const char* name : {"Stick", "Knob", "JumpButton", "FlyButton", "UpButton", "DownButton",
                             "WalkButton", "Outer", "Inner"}) {
        SCOPED_TRACE(name);
        const Platform::Ui::Image& image = ImageOf(name);
        ASSERT_NE(image.GetSprite(), nullptr);
        EXPECT_EQ(image.GetSprite()->GetTexture()->Width(), 128);
    }
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("Control_"), std::string::npos) << line.text;
    }
}

TEST_F(SceneControlsTest, RoundControlsTakeOnlyPressesInsideTheirCircle) {
    // Fractions are measured from the lower-left corner, and the circle has a radius of 0.5. The
    // point (0.5, 0.06) is 0.44 from the middle and so inside; (0.06, 0.06) is about 0.62 away and
    // so outside.
    struct Case {
        const char* where;
        glm::vec2 fraction;
        bool moves;
    };
    // The knob's rectangle corner lies outside its circle; a press there does not grab it.
    const Case cases[] = {
        {"middle", {0.5f, 0.5f}, true},
        {"near the rim", {0.5f, 0.06f}, true},
        {"lower-left corner", {0.06f, 0.06f}, false},
        {"upper-right corner", {0.94f, 0.94f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const glm::vec2 start = PointIn("Knob", c.fraction);
        Pointer(start, true);
        // The drag to the right moves the axis only if the press before it took hold of the knob.
        Pointer(start + glm::vec2(40, 0), true);
        EXPECT_EQ(engine.Input().GetAxis("Horizontal") > 0.0f, c.moves);
        Pointer(start + glm::vec2(40, 0), false);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Pointer(PointIn("JumpButton", c.fraction), true);
        // The button state is read after a frame has run, and the frame after the release clears
        // the press before the next case.
        engine.RunFrame(Frame);
        EXPECT_EQ(engine.Input().GetButton("Jump"), c.moves);
        Pointer(PointIn("JumpButton", c.fraction), false);
        engine.RunFrame(Frame);
    }
}

}  // namespace
}  // namespace VoxelEngine

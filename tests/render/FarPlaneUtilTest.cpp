/*
 * Clicks the four buttons of a panel and checks that a camera's far clip plane moves and a label
 * follows. The panel comes from one JSON template, whose ids wire the FarPlaneUtil component to
 * the camera, label and buttons. Component types are registered before the template is
 * instantiated, and the test runs frames by hand before it reads the label.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "render/FarPlaneUtil.h"
#include "render/PerformanceManagerComponents.h"

namespace VoxelEngine {
namespace {

// The component's fields refer to ids such as "plus10", while the test looks buttons up by name,
// such as "Plus10"; changing an id affects the wiring, changing a name the lookup.
constexpr const char* PanelJson = R"({"name": "Panel", "children": [
    {"name": "Camera", "id": "camera", "components": [
        {"type": "Platform.Camera", "fields": {"farClipPlane": 300}}]},
    {"name": "Label", "id": "label", "components": [{"type": "Platform.Ui.Text"}]},
    {"name": "Plus100", "id": "plus100", "components": [{"type": "Platform.Ui.Button"}]},
    {"name": "Plus10", "id": "plus10", "components": [{"type": "Platform.Ui.Button"}]},
    {"name": "Minus100", "id": "minus100", "components": [{"type": "Platform.Ui.Button"}]},
    {"name": "Minus10", "id": "minus10", "components": [{"type": "Platform.Ui.Button"}]},
    {"name": "Util", "components": [{"type": "VoxelEngine.FarPlaneUtil", "fields": {
        "_camera": "camera", "_farPlaneText": "label", "_plus100Button": "plus100",
        "_plus10Button": "plus10", "_minus100Button": "minus100",
        "_minus10Button": "minus10"}}]}]})";

TEST(FarPlaneUtilTest, ItsButtonsMoveTheFarPlaneAndItsLabelShowsIt) {
    Platform::Engine engine;
    engine.Registry().Register<Platform::Camera>();
    Platform::Ui::RegisterUiComponents(engine.Registry());
    RegisterPerformanceManagerComponents(engine.Registry());
    Platform::LogCapture log;
    Platform::SceneObject& panel =
        engine.Instantiate(*Platform::Template::Parse("Panel", PanelJson));
    EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;
    auto button = [&panel](const char* name) {
        return panel.GetTransform().Find(name)->Object().GetComponent<Platform::Ui::Button>();
    };
    const Platform::Camera& camera = *panel.GetComponentInChildren<Platform::Camera>();
    const Platform::Ui::Text& label = *panel.GetComponentInChildren<Platform::Ui::Text>();
    engine.RunFrame(0.02f);
    EXPECT_EQ(label.GetText(), "Far Plane: 300");

    struct Case {
        const char* button;
        float far;
        const char* label;
    };
    // Rows build on each other, since the camera keeps its value between clicks: 300 + 100 = 400,
    // + 10 = 410, - 100 = 310, - 10 = 300. Reordering them changes the expected values.
    const Case cases[] = {{"Plus100", 400, "Far Plane: 400"},
                          {"Plus10", 410, "Far Plane: 410"},
                          {"Minus100", 310, "Far Plane: 310"},
                          {"Minus10", 300, "Far Plane: 300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        button(c.button)->Click();
        // The camera is checked straight after the click, the label only after another frame.
        EXPECT_FLOAT_EQ(camera.FarClipPlane(), c.far);
        engine.RunFrame(0.02f);
        EXPECT_EQ(label.GetText(), c.label);
    }
}

}  // namespace
}  // namespace VoxelEngine

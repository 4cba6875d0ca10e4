/*
 * Checks the factor a canvas draws with, as it follows from the window's pixel density, the
 * player's scale setting and the scaler's mode. The fixture's helper hands the window's sizes and
 * both scales to the interface, runs an update and reads the factor back, so a change to the
 * window or the setting shows only through that call. The setting lives in a store inside a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/input/Keyboard.h"
#include "platform/input/WindowEvents.h"
#include "platform/io/TempFolder.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/InterfaceScale.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTree.h"

namespace Platform::Ui {
namespace {

using Mode = CanvasScaler::ScaleMode;

// An 800 x 600 window of 1600 x 1200 pixels, as a high-density screen gives it.
class InterfaceScaleTest : public testing::Test {
protected:
    InterfaceScaleTest() {
        events.SetSize({800, 600}, {1600, 1200});
        scaler.SetReferenceResolution({800, 600});
    }

    // The factor the canvas draws with, as the game gives the interface the window's scale.
    float CanvasFactor() {
        ui.SetScreenSize(events.PixelSize());
        ui.SetInterfaceScale(
            {PixelDensity(events.WindowSize(), events.PixelSize()), PlayerScale(settings)});
        ui.Update();
        return canvas.ScaleFactor();
    }

    // The order matters: the store needs the folder, and the window events need the engine, the
    // keyboard and the interface's pointers, so each is declared after what it uses.
    TempFolder folder;
    LogCapture log;  // the settings file does not exist yet
    SettingsStore settings{folder / "settings.json"};
    Engine engine;
    Keyboard keyboard{engine.Time()};
    UiSystem ui{engine};
    WindowEvents events{engine, keyboard, ui.Pointers()};
    Canvas& canvas = UiTree::AddCanvas(engine, "Canvas");
    CanvasScaler& scaler = canvas.Object().AddComponent<CanvasScaler>();
};

TEST_F(InterfaceScaleTest, AHighDensityWindowDoublesAConstantPixelSizeCanvas) {
    EXPECT_FLOAT_EQ(PixelDensity(events.WindowSize(), events.PixelSize()), 2.0f);
    scaler.SetUiScaleMode(Mode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(CanvasFactor(), 2.0f);
    const auto* rect = canvas.Object().GetComponent<RectTransform>();
    EXPECT_EQ(rect->LocalRect().Size(), glm::vec2(800, 600)) << "the same canvas units";

    events.SetSize({800, 600}, {800, 600});
    EXPECT_FLOAT_EQ(CanvasFactor(), 1.0f);
    // A window without any size has no ratio, so the density falls back to 1.
    EXPECT_FLOAT_EQ(PixelDensity({0, 0}, {0, 0}), 1.0f);
}

TEST_F(InterfaceScaleTest, ThePlayersSettingEnlargesEveryModeWithinItsBounds) {
    struct Case {
        Mode mode;
        float setting;  // negative for none
        float factor;
    };
    const Case cases[] = {
        {Mode::ScaleWithScreenSize, -1, 2},  // the density is already in the screen's pixels
        {Mode::ScaleWithScreenSize, 1.5f, 3},
        {Mode::ConstantPixelSize, 1.5f, 3},
        {Mode::ConstantPixelSize, 0.75f, 1.5f},
        {Mode::ConstantPixelSize, 10, 2 * MaxPlayerScale},
        {Mode::ConstantPixelSize, 0.1f, 2 * MinPlayerScale},
    };
    // When scaling with the screen, 1600 / 800 already gives 2, and a setting of 1.5 makes it 3.
    // At constant pixel size the 2 is the density, and a setting of 10 or 0.1 is held to its bound
    // before it is doubled.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting);
        scaler.SetUiScaleMode(c.mode);
        // The cases share the store, so one without a setting has to delete the key wherever it
        // stands in the table.
        if (c.setting < 0) {
            settings.DeleteKey(InterfaceScaleSetting);
        } else {
            settings.SetFloat(InterfaceScaleSetting, c.setting);
        }
        EXPECT_FLOAT_EQ(CanvasFactor(), c.factor);
    }
    EXPECT_EQ(InterfaceScaleSetting, "Interface.Scale");
}

}  // namespace
}  // namespace Platform::Ui

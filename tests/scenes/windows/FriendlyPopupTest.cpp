/*
 * Opens the popup from a template built in JSON and checks which parts show, which texts they
 * carry and what their buttons do. The helpers give each part an id that serves both the
 * controller's field references and the lookups of the tests. Arguments decide what the parts
 * show, and a running localization service can fill the texts. A last test builds the window
 * manager itself from scene data.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/windows/FriendlyPopupWindowController.h"
#include "scenes/windows/WindowsFixture.h"
#include "services/LocalizationAssetLoader.h"
#include "services/LocalizationData.h"

namespace ZivGames::WindowTests {
namespace {

using Platform::Ui::Text;
using AlertType = AlertIcon::AlertType;

// The id doubles as the object's name, so fields in the template can refer to the part and tests
// can find it under the popup.
nlohmann::json Control(const std::string& id, const std::string& type) {
    nlohmann::json control = {{"type", type}};
    if (type == "Platform.Ui.Text") {
        control["fields"] = {{"text", "template " + id}};
    }
    return {{"name", id},
            {"id", id},
            {"components",
             {{{"type", "Platform.Ui.RectTransform"}, {"fields", {{"sizeDelta", {100, 40}}}}},
              control}}};
}

// The label is a child named after the button: First gets FirstText, which the tests reach by the
// path First/FirstText.
nlohmann::json ButtonWithText(const std::string& id) {
    nlohmann::json button = Control(id, "Platform.Ui.Image");
    button["components"].push_back({{"type", "Platform.Ui.Button"}});
    button["children"] = {Control(id + "Text", "Platform.Ui.Text")};
    return button;
}

// A popup template whose texts read "template <id>" until the popup sets them.
std::shared_ptr<Platform::Template> PopupTemplate() {
    const std::string popup = Platform::DottedTypeName<FriendlyPopupWindowController>();
    // Maps the controller's fields to the ids of the parts added below. The last entry also ties
    // the title to a localization key.
    nlohmann::json fields = {
        {"_title", "Title"},
        {"_text", "Body"},
        {"_firstButton", "First"},
        {"_firstButtonText", "FirstText"},
        {"_secondButton", "Second"},
        {"_secondButtonText", "SecondText"},
        {"_closeButton", "Close"},
        {"_iconImage", "Icon"},
        {"_textsToTranslate", {{{"_textField", "Title"}, {"_localizationKey", "popup.title"}}}}};
    auto source = WindowsFixture::WindowTemplate(popup, fields);
    // Extends a copy of the window template's root, then wraps the result in a new template that
    // carries the popup's type name.
    nlohmann::json root = source->Root();
    for (const char* id : {"First", "Second", "Close"}) {
        root["children"].push_back(ButtonWithText(id));
    }
    root["children"].push_back(Control("Title", "Platform.Ui.Text"));
    root["children"].push_back(Control("Body", "Platform.Ui.Text"));
    root["children"].push_back(Control("Icon", "Platform.Ui.Image"));
    return std::make_shared<Platform::Template>(popup, root);
}

class FriendlyPopupTest : public WindowsFixture {
protected:
    FriendlyPopupTest() { manager.AddWindowTemplate(PopupTemplate()); }

    // Runs one frame after showing, so the tests read the popup after it has been updated once.
    FriendlyPopupWindowController* Open(const AbstractWindow::Args& args) {
        auto* popup = Show<FriendlyPopupWindowController>(false, false, args);
        engine.RunFrame(Frame);
        return popup;
    }
    // The name may be a path such as First/FirstText. It must exist in the template, as the result
    // of the search is dereferenced.
    static Platform::SceneObject& Part(AbstractWindow& popup, const std::string& name) {
        return popup.GetTransform().Find(name)->Object();
    }
    static std::string TextOf(AbstractWindow& popup, const std::string& name) {
        return Part(popup, name).GetComponent<Text>()->GetText();
    }
    static bool Visible(AbstractWindow& popup, const std::string& name) {
        return Part(popup, name).ActiveSelf();
    }
};

TEST_F(FriendlyPopupTest, OnlyAFirstButtonShowsNeitherOtherButtonNorTheIcon) {
    // Only the first button's label and action are given; the arguments for the close and second
    // buttons are left to their defaults, which hide both, and NONE hides the icon.
    auto* popup = Open(FriendlyPopupWindowController::WindowArgs(
        "Saved", "Your world is safe.", "OK", [] {}, AlertType::NONE));
    EXPECT_EQ(TextOf(*popup, "Title"), "Saved");
    EXPECT_EQ(TextOf(*popup, "Body"), "Your world is safe.");
    EXPECT_EQ(TextOf(*popup, "First/FirstText"), "OK");
    EXPECT_TRUE(Visible(*popup, "First"));
    EXPECT_FALSE(Visible(*popup, "Second"));
    EXPECT_FALSE(Visible(*popup, "Close"));
    EXPECT_FALSE(Visible(*popup, "Icon"));
    EXPECT_FALSE(popup->HasIcon());
}

TEST_F(FriendlyPopupTest, EveryPartShowsWithItsActionAndTheIconOfItsType) {
    std::vector<std::string> ran;
    // The inner lambda copies name but holds ran by reference, so an action stays valid after this
    // call and writes into the test's list.
    auto action = [&ran](std::string name) { return [&ran, name] { ran.push_back(name); }; };
    auto* popup = Open(FriendlyPopupWindowController::WindowArgs(
        "Delete?", "The save goes.", "Delete", action("first"), AlertType::WARNING, action("close"),
        "Keep", action("second")));
    EXPECT_TRUE(Visible(*popup, "Second"));
    EXPECT_EQ(TextOf(*popup, "Second/SecondText"), "Keep");
    EXPECT_TRUE(Visible(*popup, "Close"));
    // The alert type decides this, not the sprite: the icon shows although none is found for it.
    EXPECT_TRUE(Visible(*popup, "Icon"));
    // No sprite listed for WARNING.
    EXPECT_EQ(Part(*popup, "Icon").GetComponent<Platform::Ui::Image>()->GetSprite(), nullptr);

    Part(*popup, "Second").GetComponent<Platform::Ui::Button>()->Click();
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    EXPECT_EQ(manager.GetNumberOfOpenWindows(), 0);
}

TEST_F(FriendlyPopupTest, FewerThanEightArgumentsKeepTheTemplate) {
    // With one argument instead of eight, the body, the labels and the second button stay as the
    // template has them. The first button, given no action, still closes the popup.
    auto* popup = Open({std::string("Title only")});
    EXPECT_EQ(TextOf(*popup, "Body"), "template Body");
    EXPECT_EQ(TextOf(*popup, "First/FirstText"), "template FirstText");
    EXPECT_TRUE(Visible(*popup, "Second"));
    Part(*popup, "First").GetComponent<Platform::Ui::Button>()->Click();
    EXPECT_EQ(manager.GetNumberOfOpenWindows(), 0);
}

// The running localization service gives the popup's fields their texts; without one they keep
// the template's.
TEST_F(FriendlyPopupTest, LocalizedFieldsReadTheRunningService) {
    // No arguments are passed, so the title can come only from the template or the localization
    // service.
    auto* unlocalized = Open({});
    EXPECT_EQ(TextOf(*unlocalized, "Title"), "template Title");

    const nlohmann::json table = {{"_supportedLanguages", {"en"}},
                                  {"_data", {{{"_key", "popup.title"}, {"_value", {"A title"}}}}}};
    // The provider names this asset in its fields, so the table is added before the provider is
    // created.
    engine.Assets().Add(Localization::LoadLocalizationData("Table", table.dump(), {}));
    engine.Instantiate(Platform::Template(
        "provider", {{"name", "LocationProvider"},
                     {"components",
                      {{{"type", "ZivGames.Localization.LocationProvider"},
                        {"fields", {{"_localizationData", "Table"}, {"_locationCode", "US"}}}}}}}));
    auto* popup = Open({});
    EXPECT_EQ(TextOf(*popup, "Title"), "A title");
}

}  // namespace
}  // namespace ZivGames::WindowTests

namespace ZivGames::WindowTests {
namespace {

// The manager and its controller as scene data names them: the canvas by reference, the
// templates by asset name.
TEST(WindowsManagerDataTest, TheManagerReadsItsCanvasAndTemplatesFromData) {
    Platform::Engine engine;
    // This test has no fixture, so it registers the component types itself; the game's type names
    // in the data below depend on it.
    VoxelGame::RegisterGameComponents(engine.Registry());
    const std::string popup = Platform::DottedTypeName<FriendlyPopupWindowController>();
    engine.Assets().Add(WindowsFixture::WindowTemplate(popup));
    engine.Assets().Add(std::make_shared<Platform::Template>(
        "Holder", nlohmann::json{{"name", "Holder"},
                                 {"components", {{{"type", "Platform.Ui.RectTransform"}}}}}));
    // The popup's type name is spliced between two raw strings, so the reference matches the name
    // its template was made with. Both components name the canvas by its id, although it is a
    // child that appears later in the data.
    const Platform::Template windows("Windows", nlohmann::json::parse(R"({
        "name": "Windows",
        "components": [
            {"type": "ZivGames.WindowsManager", "fields": {"_windowCanvas": "canvas",
                "_windowTemplateReferences": [")" + popup + R"("],
                "_windowHolderTemplate": "Holder"}},
            {"type": "ZivGames.WindowTransitionController", "fields": {"_canvasRect": "canvas"}}
        ],
        "children": [{"name": "Canvas", "id": "canvas", "components": [
            {"type": "Platform.Ui.RectTransform"}, {"type": "Platform.Ui.Canvas"}]}]
    })"));
    Platform::SceneObject& root = engine.Instantiate(windows);
    auto* manager = root.GetComponent<WindowsManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(WindowsManager::Instance(), manager);
    EXPECT_NE(WindowTransitionController::Instance()->CanvasRect(), nullptr);

    auto* window = manager->ShowWindow<FriendlyPopupWindowController>(false, false);
    ASSERT_NE(window, nullptr);
    // The holder hangs directly under the canvas, which shows that the reference by id led to the
    // right object.
    EXPECT_EQ(window->WindowHolder()->GetTransform().Parent()->Object().Name(), "Canvas");
    EXPECT_EQ(manager->GetNumberOfOpenWindows(), 1);
}

}  // namespace
}  // namespace ZivGames::WindowTests

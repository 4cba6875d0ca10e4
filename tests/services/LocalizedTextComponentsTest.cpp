/*
 * Tests the components that put translated strings into UI texts, from a panel's list of fields
 * down to a single looked-up value. Two languages are in play: the app's, taken here from the
 * device, and the scene's, which is the app's passed through a resolver's filter.
 * LocalizeTextField uses the filtered one, while GetLocalizedString on the provider does not.
 * LocalizeTextField is checked after a frame has run; TextLocalization has set its text by the
 * time the object is made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "LocalizationScene.h"
#include "platform/ui/Text.h"
#include "services/LocalizeTextField.h"
#include "services/LocalizedField.h"
#include "services/LocalizedText.h"
#include "services/TextLocalization.h"
#include "session/ISupportedLanguagesResolver.h"

namespace ZivGames::Localization {
namespace {

using nlohmann::json;
using Testing::LocalizationScene;

// Values stand in the order of _supportedLanguages: "pt" is the second entry, so the key "Play"
// gives the second value, "Jogar".
const json Table = {{"_supportedLanguages", {"en", "pt"}},
                    {"_data",
                     {{{"_key", "Play"}, {"_value", {"Play", "Jogar"}}},
                      {{"_key", "Quit"}, {"_value", {"Quit", "Sair"}}}}}};

// The Part's filter of a scene that lists `languages`: the code when listed, else English.
class SceneLanguages : public VoxelEngine::ISupportedLanguagesResolver {
public:
    explicit SceneLanguages(std::vector<std::string> languages)
        : _languages(std::move(languages)) {}
    std::string FilterSupportedLanguage(std::string_view code) override {
        // The fallback does not consult the list, so "en" comes back even when the scene does not
        // list it.
        return std::find(_languages.begin(), _languages.end(), code) != _languages.end()
                   ? std::string(code)
                   : "en";
    }

private:
    std::vector<std::string> _languages;
};

// The text starts as "authored", which is no value in Table, so a text left alone can be told from
// one set to English. The id is what a LocalizeTextField's textField refers to.
json TextObject(const std::string& name, const std::string& id) {
    return {{"name", name},
            {"id", id},
            {"components",
             {LocalizationScene::Component("Platform.Ui.RectTransform", json::object()),
              LocalizationScene::Component("Platform.Ui.Text", {{"text", "authored"}})}}};
}

// A canvas with the texts "play" and "quit" and a LocalizeTextField over both.
json FieldsPanel() {
    // The order of the children matters to the tests: they read child 0 as the Play text and child
    // 1 as the Quit text.
    return {{"name", "Panel"},
            {"components",
             {LocalizationScene::Component(
                 "ZivGames.Localization.LocalizeTextField",
                 {{"_fields",
                   {{{"localizationKey", "Play"}, {"textField", "play"}},
                    {{"localizationKey", "Quit"}, {"textField", "quit"}}}}})}},
            {"children", {TextObject("PlayText", "play"), TextObject("QuitText", "quit")}}};
}

std::string TextOf(Platform::SceneObject& panel, int child) {
    return panel.GetTransform()
        .GetChild(child)
        ->Object()
        .GetComponent<Platform::Ui::Text>()
        ->GetText();
}

TEST(LocalizeTextFieldTest, ASceneWithOnlyEnglishShowsEnglishToAPortugueseDevice) {
    LocalizationScene scene("pt");
    scene.AddTable(Table);
    LocationProvider& provider = scene.MakeProvider();
    SceneLanguages englishOnly({"en"});
    // The resolver is registered before the panel is made and the frame runs; without one,
    // LocalizeTextField falls back to the app's language.
    provider.RegisterSupportedLocation(englishOnly);
    Platform::SceneObject& panel = scene.Make(FieldsPanel());
    scene.engine.RunFrame(0.02f);
    EXPECT_EQ(TextOf(panel, 0), "Play");
    EXPECT_EQ(TextOf(panel, 1), "Quit");
    // The provider keeps the device's language: "pt" became "en" for the panel's fields only.
    EXPECT_EQ(provider.GetLocalizedString("Play"), "Jogar");
}

TEST(LocalizeTextFieldTest, ASceneWithPortugueseShowsIt) {
    LocalizationScene scene("pt");
    scene.AddTable(Table);
    LocationProvider& provider = scene.MakeProvider();
    SceneLanguages both({"en", "pt"});
    provider.RegisterSupportedLocation(both);
    Platform::SceneObject& panel = scene.Make(FieldsPanel());
    scene.engine.RunFrame(0.02f);
    EXPECT_EQ(TextOf(panel, 0), "Jogar");
    EXPECT_EQ(TextOf(panel, 1), "Sair");
}

TEST(LocalizeTextFieldTest, WithoutAResolverItWarnsAndUsesTheAppLanguage) {
    LocalizationScene scene("pt");
    scene.AddTable(Table);
    scene.MakeProvider();
    Platform::SceneObject& panel = scene.Make(FieldsPanel());
    scene.engine.RunFrame(0.02f);
    EXPECT_EQ(TextOf(panel, 0), "Jogar");
    // One warning for each of the panel's two fields.
    EXPECT_EQ(scene.log.Count(Platform::LogLevel::Warning,
                              "[LocalizedTextField] error getting langauge with fallback: No "
                              "supported language registered"),
              2);
}

TEST(LocalizeTextFieldTest, WithoutTheServiceTheTextsStayAndTheErrorIsLogged) {
    LocalizationScene scene("pt");
    Platform::SceneObject& panel = scene.Make(FieldsPanel());
    scene.engine.RunFrame(0.02f);
    EXPECT_EQ(TextOf(panel, 0), "authored");
    EXPECT_TRUE(scene.log.Contains("[LocalizedTextField] no localization service"));
}

TEST(LocalizedFieldTest, SetsTheTextOrLogsTheMissingField) {
    LocalizationScene scene("pt");
    scene.AddTable(Table);
    LocationProvider& provider = scene.MakeProvider();
    Platform::SceneObject& object = scene.Make(TextObject("Title", "title"));
    // Used directly, a LocalizedField needs no component and no frame: the text changes within the
    // call.
    LocalizedField field{object.GetComponent<Platform::Ui::Text>(), "Quit"};
    field.UpdateLocalizedText(provider);
    EXPECT_EQ(object.GetComponent<Platform::Ui::Text>()->GetText(), "Sair");

    LocalizedField missing{nullptr, "Play"};
    // With a null text, the call logs the key it was meant to show, which tells a maintainer which
    // entry lacks its field.
    missing.UpdateLocalizedText(provider);
    EXPECT_TRUE(scene.log.Contains("[LocalizedField] Object is null from key: Play"));
}

TEST(TextLocalizationTest, SetsItsOwnTextOnCreation) {
    struct Case {
        const char* language;
        const char* text;
    };
    const Case cases[] = {{"", "Jogar"}, {"en", "Play"}, {"pt", "Jogar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Each case gets a scene of its own, so the text is localized afresh on creation. For "en"
        // the component's _language wins over the Portuguese device and gives "Play".
        LocalizationScene scene("pt");
        scene.AddTable(Table);
        scene.MakeProvider();
        json object = TextObject("Title", "title");
        object["components"].push_back(LocalizationScene::Component(
            "ZivGames.Localization.TextLocalization",
            {{"_localizedText", {{"_key", "Play"}, {"_language", c.language}}}}));
        EXPECT_EQ(scene.Make<Platform::Ui::Text>(object).GetText(), c.text);
    }
}

TEST(LocalizedTextTest, EmptyWithoutTheService) {
    LocalizationScene scene("pt");
    // Value is given no service and depends on whether one exists when it is called: empty here,
    // the translation once MakeProvider has run. The language named in the object, "en" below,
    // again wins over the device's.
    EXPECT_EQ((LocalizedText{"Play", "pt"}.Value()), "");
    scene.AddTable(Table);
    scene.MakeProvider();
    EXPECT_EQ((LocalizedText{"Play", "en"}.Value()), "Play");
}

}  // namespace
}  // namespace ZivGames::Localization

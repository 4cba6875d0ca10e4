/*
 * Checks how the device's language, a JSON text table and the provider component combine into
 * localized strings, region codes and error logs. Most provider tests keep one order: a
 * LocalizationScene fixes the device's answers, AddTable supplies the texts, and then MakeProvider
 * creates the component under test. Failed lookups are judged twice, by the placeholder text
 * returned and by the lines in the scene's log. The closing tests cover the language and region
 * conversions and the table loader without a scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LocalizationScene.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"
#include "services/Language.h"
#include "services/Region.h"
#include "services/SupportedLanguageResolverException.h"
#include "session/ISupportedLanguagesResolver.h"

namespace ZivGames::Localization {
namespace {

using Testing::LocalizationScene;

const std::string Tag = "[ZivGames.Localization.LocationProvider] ";

// Position ties the parts together: text i of each `_value` belongs to language i of
// `_supportedLanguages`. For {"en", "pt"} the key Play holds ["Play en", "Play pt"], so a wrong
// column shows in the returned string.
nlohmann::json Table(const std::vector<std::string>& languages) {
    nlohmann::json data = nlohmann::json::array();
    std::vector<std::string> play;
    std::vector<std::string> quit;
    for (const std::string& language : languages) {
        play.push_back("Play " + language);
        quit.push_back("Quit " + language);
    }
    data.push_back({{"_key", "Play"}, {"_value", play}});
    data.push_back({{"_key", "Quit"}, {"_value", quit}});
    return {{"_supportedLanguages", languages}, {"_data", data}};
}

// Answers one language for every code, as a scene that registered only it.
class OnlyLanguage : public VoxelEngine::ISupportedLanguagesResolver {
public:
    explicit OnlyLanguage(std::string language) : _language(std::move(language)) {}
    std::string FilterSupportedLanguage(std::string_view /*languageCode*/) override {
        return _language;
    }

private:
    std::string _language;
};

TEST(LocationProviderTest, SystemLanguageReadsAsOneOfTheTableOrEnglish) {
    struct Case {
        const char* system;
        const char* language;
    };
    // de and the empty string have no column here and read as en, while pt, fr and es are kept. No
    // error may be logged on the way, so falling back to English counts as a normal result.
    const Case cases[] = {{"pt", "pt"}, {"fr", "fr"}, {"es", "es"},
                          {"de", "en"}, {"en", "en"}, {"", "en"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        LocalizationScene scene(c.system);
        scene.AddTable(Table({"en", "pt", "fr", "es"}));
        LocationProvider& provider = scene.MakeProvider();
        EXPECT_EQ(provider.GetLanguage(), c.language);
        EXPECT_EQ(provider.GetLocalizedString("Play"), std::string("Play ") + c.language);
        EXPECT_EQ(scene.log.Count(Platform::LogLevel::Error), 0);
    }
}

TEST(LocationProviderTest, GermanDeviceReadsEnglish) {
    LocalizationScene scene("de");
    scene.AddTable(Table({"en", "pt"}));
    LocationProvider& provider = scene.MakeProvider();
    EXPECT_EQ(provider.GetLocalizedString("Quit"), "Quit en");
}

// French stays the language even when the table has no column for it, unlike German, which turns
// into English before the lookup. The lookup then fails instead of borrowing the English text.
TEST(LocationProviderTest, FrenchWithoutAFrenchColumnFindsNothing) {
    LocalizationScene scene("fr");
    scene.AddTable(Table({"en", "pt"}));
    LocationProvider& provider = scene.MakeProvider();
    for (const char* key : {"Play", "Quit"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(provider.GetLocalizedString(key),
                  std::string("Localization entry: ") + key + " Not Found");
        EXPECT_TRUE(scene.log.Contains(Tag + "Localization entry: " + key + " error - "));
    }
    // Two keys were asked for and each failure logs once with the quoted language, hence 2.
    EXPECT_EQ(scene.log.Count(Platform::LogLevel::Error, "\"fr\""), 2);
    EXPECT_EQ(provider.GetString("pt", "Play"), "Play pt");
}

TEST(LocationProviderTest, MissingKeyOrLanguageGivesNotFoundAndLogsIt) {
    LocalizationScene scene("en");
    scene.AddTable(Table({"en", "pt"}));
    LocationProvider& provider = scene.MakeProvider();
    EXPECT_EQ(provider.GetLocalizedString("Nope"), "Localization entry: Nope Not Found");
    // An unknown language gives the same placeholder as an unknown key, and it names only the key.
    // The Play error counted below therefore comes from this xx lookup.
    EXPECT_EQ(provider.GetString("xx", "Play"), "Localization entry: Play Not Found");
    EXPECT_EQ(scene.log.Count(Platform::LogLevel::Error, Tag + "Localization entry: Nope error - "),
              1);
    EXPECT_EQ(scene.log.Count(Platform::LogLevel::Error, Tag + "Localization entry: Play error - "),
              1);
}

TEST(LocationProviderTest, BackslashNBecomesALineBreak) {
    LocalizationScene scene("pt");
    // In C++ source `\\n` is two characters, a backslash and an n, and these must come back as one
    // line break. The Real entry already holds true line breaks and must pass through unchanged.
    scene.AddTable({{"_supportedLanguages", {"en", "pt"}},
                    {"_data",
                     {{{"_key", "Two"}, {"_value", {"One\\nTwo", "Um\\nDois\\n\\nTrês"}}},
                      {{"_key", "Real"}, {"_value", {"A\nB", "C\nD"}}}}}});
    LocationProvider& provider = scene.MakeProvider();
    EXPECT_EQ(provider.GetString("en", "Two"), "One\nTwo");
    EXPECT_EQ(provider.GetLocalizedString("Two"), "Um\nDois\n\nTrês");
    EXPECT_EQ(provider.GetLocalizedString("Real"), "C\nD");
    // The box is far wider than the text at size 20, so a second line can only come from the
    // converted break and not from wrapping.
    const Platform::Ui::TextLayout shown = Platform::Ui::TextLayout::Build(
        *Platform::Ui::Font::Default(), provider.GetString("en", "Two"), 20, {{0, 0}, {1000, 200}},
        Platform::Ui::TextAnchor::UpperLeft);
    EXPECT_EQ(shown.lineWidths.size(), 2u) << "not on two lines";
}

TEST(LocationProviderTest, LanguageWithFallbackNeedsARegisteredResolver) {
    LocalizationScene scene("pt");
    scene.AddTable(Table({"en", "pt"}));
    LocationProvider& provider = scene.MakeProvider();
    try {
        provider.GetLanguageWithFallback();
        ADD_FAILURE() << "no resolver, yet no exception";
    } catch (const SupportedLanguageResolverException& e) {
        EXPECT_STREQ(e.what(),
                     "No supported language registered, please make sure that "
                     "RegisterSupportedLocation was called before calling this method");
    }
    // The resolver says en while the device says pt, so the next two checks show which source each
    // method reads. It is unregistered again before it goes out of scope.
    OnlyLanguage english("en");
    provider.RegisterSupportedLocation(english);
    EXPECT_EQ(provider.GetLanguageWithFallback(), "en");
    EXPECT_EQ(provider.GetLanguage(), "pt");
    provider.UnregisterSupportedLocation();
    EXPECT_THROW(provider.GetLanguageWithFallback(), SupportedLanguageResolverException);
}

TEST(LocationProviderTest, RegionFromTheFieldElseTheDeviceElseTheLanguage) {
    struct Case {
        const char* name;
        const char* field;
        const char* device;
        const char* language;
        const char* region;
        std::size_t nativeCalls;
    };
    // The field wins without asking the device. An empty device answer still costs one native
    // call, and then the language decides, pt giving BR and fr giving US.
    const Case cases[] = {
        {"set in the scene", "PT", "US", "pt", "PT", 0},
        {"from the device", "", "CA", "pt", "CA", 1},
        {"Portuguese without one", "", "", "pt", "BR", 1},
        {"French without one", "", "", "fr", "US", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalizationScene scene(c.language, c.device);
        scene.AddTable(Table({"en"}));
        LocationProvider& provider = scene.MakeProvider(c.field);
        EXPECT_EQ(provider.LocationCode(), c.region);
        EXPECT_EQ(scene.region.calls.size(), c.nativeCalls);
    }
    EXPECT_EQ(LocationProvider::GetDefaultRegion(), "GLOBAL");
}

TEST(LocationProviderTest, ResolveLanguageReadsTheDeviceAgain) {
    LocalizationScene scene("en");
    scene.AddTable(Table({"en", "es"}));
    LocationProvider& provider = scene.MakeProvider();
    // Starting from the current device keeps its other values, so only the language differs. The
    // provider holds the language it resolved earlier: it stays en after Supply and becomes es
    // only through ResolveLanguage.
    Platform::DeviceInfo device = Platform::DeviceInfo::Current();
    device.SystemLanguage = "es";
    Platform::DeviceInfo::Supply(device);
    EXPECT_EQ(provider.GetLanguage(), "en");
    provider.ResolveLanguage();
    EXPECT_EQ(provider.GetLocalizedString("Play"), "Play es");
}

TEST(LocationProviderTest, NoTableReadsNotFound) {
    LocalizationScene scene("en");
    // Built by hand with an empty component so that no table is attached. The complaint must be in
    // the log before the first lookup, which then returns the placeholder instead of throwing.
    LocationProvider& provider = scene.Make<LocationProvider>(
        {{"name", "LocationProvider"},
         {"components",
          {LocalizationScene::Component("ZivGames.Localization.LocationProvider",
                                        nlohmann::json::object())}}});
    EXPECT_TRUE(scene.log.Contains(Tag + "No localization data"));
    EXPECT_EQ(provider.GetLocalizedString("Play"), "Localization entry: Play Not Found");
}

TEST(LocationProviderTest, OneInstanceThatOutlivesItsScene) {
    LocalizationScene scene("en");
    scene.AddTable(Table({"en"}));
    LocationProvider& provider = scene.MakeProvider();
    EXPECT_EQ(LocationProvider::Instance(), &provider);
    EXPECT_EQ(&provider.Object().GetScene(), &scene.engine.Scenes().PersistentScene());
    // `provider` must not be used past this point. After one more frame the static accessor has to
    // report that no instance is left.
    scene.engine.Destroy(provider.Object());
    scene.engine.RunFrame(0.02f);
    EXPECT_FALSE(LocationProvider::HasInstance());
}

TEST(LanguageTest, FromStringFromIntAndNames) {
    EXPECT_EQ(Language::FromString("pt"), Language::Portuguese);
    EXPECT_EQ(Language::FromString("en"), Language::English);
    // Matching is exact in case and length: PT and even pt-BR, Portuguese's own culture name, read
    // as English. Unknown input falls back without throwing, in contrast to Region below.
    for (const char* other : {"fr", "es", "de", "", "PT", "pt-BR"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(Language::FromString(other), Language::English);
    }
    EXPECT_EQ(Language::FromInt(1), Language::Portuguese);
    EXPECT_EQ(Language::FromInt(0), Language::English);
    EXPECT_EQ(Language::FromInt(2), Language::English);
    EXPECT_EQ(Language::FromInt(-1), Language::English);
    EXPECT_EQ(Language::Portuguese.Culture(), "pt-BR");
    EXPECT_EQ(Language::English.Culture(), "en-US");
    EXPECT_EQ(Language::GetLanguage(Language::English), "English");
    EXPECT_EQ(Language::GetLanguage(Language::Portuguese), "Portuguese");
}

TEST(RegionTest, FromStringFromIntAndTheirFailures) {
    EXPECT_EQ(Region::FromString("BR"), Region::Brazil);
    EXPECT_EQ(Region::FromString("US"), Region::UnitedStates);
    EXPECT_EQ(Region::FromInt(0), Region::Brazil);
    EXPECT_EQ(Region::FromInt(1), Region::UnitedStates);
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // Each call must throw, so they are wrapped as functions and run inside the try. Lower-case br
    // fails because the match is exact, and 2 is the first number past the two known regions.
    const Case cases[] = {
        {[] { Region::FromString("FR"); }, "Error - the region \"FR\" is not supported."},
        {[] { Region::FromString("br"); }, "Error - the region \"br\" is not supported."},
        {[] { Region::FromInt(2); }, "Error - the region \"2\" is not supported."},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const RegionNotSupportedException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(LocalizationDataTest, AnEntryWithoutOneTextPerLanguageIsRefused) {
    Platform::LogCapture log;
    const Platform::AssetTable none;
    const nlohmann::json uneven = {{"_supportedLanguages", {"en", "pt"}},
                                   {"_data", {{{"_key", "Play"}, {"_value", {"Play"}}}}}};
    EXPECT_EQ(LoadLocalizationData("Table", uneven.dump(), none), nullptr);
    EXPECT_TRUE(
        log.Contains("[Localization] LocalizationData \"Table\" not loaded: the key "
                     "\"Play\" has 1 text(s) for 2 language(s)"));
    EXPECT_EQ(LoadLocalizationData("Table", "[1]", none), nullptr);
    EXPECT_EQ(LoadLocalizationData("Table", R"({"_data": 3})", none), nullptr);
    // A well-formed table under the same name loads, so the nulls above come from the contents. It
    // sets no collection path, so the value checked below is what the loader supplies by itself.
    const auto data = LoadLocalizationData("Table", Table({"en", "pt"}).dump(), none);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->LocalizationCollectionPath(), "LocalizationCollectionPath");
}

}  // namespace
}  // namespace ZivGames::Localization

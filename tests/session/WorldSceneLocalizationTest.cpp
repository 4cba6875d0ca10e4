/*
 * Tests the texts of the world scene: which language is chosen for a device, whether the text
 * table is complete, and whether each text fits its box. Where a test depends on the device
 * language, it supplies that language before the scene loads. The notice about a damaged save
 * serves as the visible sample text, and the LocationProvider created with the scene answers the
 * language questions.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/io/AtomicFile.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/LocationProvider.h"
#include "services/SupportedLanguageResolverException.h"
#include "session/UnsoundSaveFile.h"
#include "session/VoxelWorldController.h"
#include "session/WorldSceneFixture.h"
#include "voxel/WorldSaveFileController.h"

namespace VoxelGame {
namespace {

using ZivGames::Localization::LocationProvider;

// The world scene on a device of a given language; its session narrows to English and
// Portuguese.
class WorldSceneLocalizationTest : public WorldSceneFixture {
protected:
    // Starts from the current device and replaces the language alone, so the other traits stay as
    // the fixture set them.
    void SetSystemLanguage(const std::string& language) {
        Platform::DeviceInfo device = Platform::DeviceInfo::Current();
        device.SystemLanguage = language;
        Platform::DeviceInfo::Supply(device);
    }

    // A save too short for its header: the loading screen tells that it was kept aside.
    std::string DamagedSaveNotice() {
        const auto save =
            VoxelEngine::WorldSaveFileController::FullFilePath("harbour", false, true);
        // Written before the scene loads, since the session reads the save while loading.
        EXPECT_TRUE(Platform::WriteFileAtomically(save, std::vector<std::uint8_t>{1, 2, 3}));
        ChooseWorld("harbour");
        engine.Scenes().LoadScene("TarrowindPlayer");
        auto* session = engine.FindObjectOfType<VoxelWorldController>();
        Platform::SceneObject* notice = engine.Find("LoadingNotice");
        // The null checks come first because WaitForWorld is given the dereferenced session.
        if (session == nullptr || notice == nullptr || !WaitForWorld(*session)) {
            // An ASSERT macro returns without a value and cannot be used in a function that
            // returns a string. The failure is recorded instead, and the empty result also fails
            // the callers' prefix checks.
            ADD_FAILURE() << "the harbour's world did not load";
            return {};
        }
        return notice->GetComponent<Platform::Ui::Text>()->GetText();
    }
};

TEST_F(WorldSceneLocalizationTest, APortugueseDeviceReadsTheSceneInPortuguese) {
    SetSystemLanguage("pt");
    const std::string notice = DamagedSaveNotice();
    LocationProvider* provider = LocationProvider::Instance();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetLanguageWithFallback(), "pt");
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: 0 on a match, npos otherwise.
    EXPECT_EQ(notice.rfind("Não foi possível ler o seu jogo salvo", 0), 0u) << notice;
    // The file's new name in the text shows that the placeholder was filled in.
    EXPECT_NE(notice.find("harbour.dat.damaged"), std::string::npos) << notice;
}

TEST_F(WorldSceneLocalizationTest, AFrenchDeviceReadsFrenchTextsWhereTheSceneAsksForEnglish) {
    SetSystemLanguage("fr");
    const std::string notice = DamagedSaveNotice();
    LocationProvider* provider = LocationProvider::Instance();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetLanguage(), "fr");
    // French is not among the session's two languages, so the fallback answers English, while the
    // notice below still appears in the device's own language.
    EXPECT_EQ(provider->GetLanguageWithFallback(), "en");
    EXPECT_EQ(notice.rfind("Votre sauvegarde n’a pas pu être lue", 0), 0u) << notice;
}

TEST_F(WorldSceneLocalizationTest, TheServiceOutlivesTheSessionWhichUnregisters) {
    SetSystemLanguage("de");
    VoxelWorldController* session = OpenHarbour();
    ASSERT_NE(session, nullptr);
    LocationProvider* provider = LocationProvider::Instance();
    ASSERT_NE(provider, nullptr);
    // An object in the persistent scene is not tied to the scene of the session, which is why the
    // provider can survive it.
    EXPECT_EQ(&provider->Object().GetScene(), &engine.Scenes().PersistentScene());
    EXPECT_EQ(provider->GetLanguageWithFallback(), "en");
    engine.Destroy(session->Object());
    // The frame lets the destruction take effect before the provider is asked again.
    engine.RunFrame(1.0f / 30);
    EXPECT_EQ(LocationProvider::Instance(), provider);
    // The same call answered "en" while the session was registered; without its list of languages
    // it throws.
    EXPECT_THROW(provider->GetLanguageWithFallback(),
                 ZivGames::Localization::SupportedLanguageResolverException);
}

// Every text the game looks up is in the shipped table for every language it reads, with the
// same placeholders as the English one.
TEST_F(WorldSceneLocalizationTest, EveryShownKeyHasATextInEveryLanguage) {
    ASSERT_NE(OpenHarbour(), nullptr);
    LocationProvider* provider = LocationProvider::Instance();
    ASSERT_NE(provider, nullptr);
    for (const char* key : VoxelEngine::SaveFileNotice::Keys) {
        const std::string english = provider->GetString("en", key);
        for (const char* language : {"en", "pt", "fr", "es"}) {
            SCOPED_TRACE(std::string(key) + " " + language);
            const std::string text = provider->GetString(language, key);
            // A missing entry can come back as a text with "Not Found" in it, so a check for
            // emptiness alone would miss it.
            EXPECT_EQ(text.find("Not Found"), std::string::npos) << text;
            EXPECT_FALSE(text.empty());
            // Compares whether the placeholder is present, not how often: a translation that lost
            // it would hide the file name from the player.
            EXPECT_EQ(text.find("{0}") != std::string::npos,
                      english.find("{0}") != std::string::npos);
        }
    }
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "Localization entry"), 0);
}

// Each shown text in the box that shows it, in every language, at the default window size and
// smaller ones: through the real font and layout, no glyph outside the box; at the default size
// the whole text.
TEST_F(WorldSceneLocalizationTest, EveryKeyOfEveryLanguageRendersInItsBox) {
    ChooseWorld("harbour");
    engine.Scenes().LoadScene("TarrowindPlayer");
    Platform::SceneObject* noticeObject = engine.Find("LoadingNotice");
    ASSERT_NE(noticeObject, nullptr);
    auto* notice = noticeObject->GetComponent<Platform::Ui::Text>();
    auto* canvas =
        noticeObject->GetTransform().Parent()->Object().GetComponent<Platform::Ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    LocationProvider* provider = LocationProvider::Instance();
    ASSERT_NE(provider, nullptr);
    const glm::vec2 defaultSize(1280, 720);
    for (const glm::vec2 screen : {defaultSize, glm::vec2(800, 600), glm::vec2(640, 480)}) {
        // The box is read after the new size is set, since its placement depends on the screen.
        canvas->SetScreenSize(screen);
        const Platform::Ui::Rect box =
            noticeObject->GetComponent<Platform::Ui::RectTransform>()->Placement().ScreenRect();
        // The box spans nine tenths of the width: 1152 of 1280 pixels, or 576 of 640.
        EXPECT_NEAR(box.Size().x, 0.9f * screen.x, 0.5f);
        for (const char* key : VoxelEngine::SaveFileNotice::Keys) {
            for (const char* language : {"en", "pt", "fr", "es"}) {
                SCOPED_TRACE(fmt::format("{} {} at {}x{}", key, language, screen.x, screen.y));
                // A long world name with a two-digit suffix makes the text longer than the usual
                // "harbour.dat.damaged" would.
                const VoxelEngine::SaveFileNotice shown{key, "highlands.dat.damaged.99"};
                notice->SetText(shown.Format(provider->GetString(language, key)));
                const Platform::Ui::TextLayout* layout = notice->ScreenLayout();
                ASSERT_NE(layout, nullptr);
                // An empty layout has no glyph outside the box and would pass the next check for
                // nothing.
                EXPECT_FALSE(layout->glyphs.empty());
                EXPECT_TRUE(layout->Inside(box));
                // On the smaller screens a text may be cut short, as long as what remains stays
                // inside.
                if (screen == defaultSize) {
                    EXPECT_FALSE(layout->cut) << notice->GetText();
                }
            }
        }
    }
}

}  // namespace
}  // namespace VoxelGame

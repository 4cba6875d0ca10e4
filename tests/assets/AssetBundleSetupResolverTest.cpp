/*
 * Checks where the bundle host and version come from: a packaged JSON file for development, a
 * stored setting with a default for production, and a factory that picks between the two by build.
 * The resolvers find their files through the current application paths, which the fixture points
 * at a temporary folder. Files therefore have to be written before a resolver is made.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "assets/AssetBundleSetupResolverDevelopment.h"
#include "assets/AssetBundleSetupResolverFactory.h"
#include "assets/AssetBundleSetupResolverProduction.h"
#include "platform/core/Log.h"
#include "platform/core/SettingsStore.h"
#include "platform/io/AppPaths.h"
#include "platform/io/TempFolder.h"

namespace ZivGames::AssetBundleSystem {
namespace {

class AssetBundleSetupResolverTest : public ::testing::Test {
protected:
    AssetBundleSetupResolverTest() {
        Platform::AppPaths paths(folder / "data", folder / "config", folder / "cache");
        paths.SetPackagedData(folder / "share");
        Platform::AppPaths::SetCurrent(paths);
        std::filesystem::create_directories(folder / "share");
        std::filesystem::create_directories(folder / "config");
    }
    // The current paths are shared by the whole process, so later tests would otherwise look into
    // a folder that is gone.
    ~AssetBundleSetupResolverTest() override { Platform::AppPaths::SetCurrent(previous); }

    void WriteConfiguration(const std::string& text) const {
        std::ofstream(folder / "share" / "AssetBundleSetupConfiguration.json") << text;
    }

    // Taken while members are initialised, before the constructor body replaces the current paths.
    Platform::AppPaths previous = Platform::AppPaths::Current();
    Platform::TempFolder folder;
    Platform::LogCapture log;
};

TEST_F(AssetBundleSetupResolverTest, DevelopmentReadsHostAndVersionFromThePackagedFile) {
    WriteConfiguration(R"({"host": "http://127.0.0.1:8080/dev", "version": "2.0.7"})");
    AssetBundleSetupResolverDevelopment resolver;
    // Both values are taken when the resolver is constructed; one that opened the file in its
    // getters would return "changed".
    WriteConfiguration(R"({"host": "changed", "version": "changed"})");  // read once only
    EXPECT_EQ(resolver.GetAssetBundleHost(), "http://127.0.0.1:8080/dev");
    EXPECT_EQ(resolver.GetAssetBundleVersion(), "2.0.7");
}

TEST_F(AssetBundleSetupResolverTest, DevelopmentWithoutAReadableFileHasNoValues) {
    struct Case {
        std::string name;
        std::string text;  // empty: no file
    };
    const Case cases[] = {
        {"no file", ""},
        {"not JSON", "host = x"},
        {"not an object", R"(["host", "version"])"},
        {"fields of another kind", R"({"host": 5, "version": ["1"]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the case before, so that "no file" really has none.
        std::filesystem::remove(folder / "share" / "AssetBundleSetupConfiguration.json");
        if (!c.text.empty()) {
            WriteConfiguration(c.text);
        }
        AssetBundleSetupResolverDevelopment resolver;
        EXPECT_EQ(resolver.GetAssetBundleHost(), "");
        EXPECT_EQ(resolver.GetAssetBundleVersion(), "");
    }
    // Three errors over four cases: the values come back empty in each of them, but not every case
    // logs an error that names the file.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error, "AssetBundleSetupConfiguration.json"), 3);
}

TEST_F(AssetBundleSetupResolverTest, ProductionHostIsASettingWithADefault) {
    struct Case {
        std::string name;
        std::string stored;  // empty: the key is not set
        std::string host;
    };
    const std::string fallback(AssetBundleSetupResolverProduction::DefaultHost);
    // Trailing slashes are stripped before the value is judged: "game//" becomes "game", while "/"
    // becomes empty and so counts as unset.
    const Case cases[] = {
        {"unset", "", fallback},
        {"set", "https://mirror.example/game", "https://mirror.example/game"},
        {"trailing slashes", "https://mirror.example/game//", "https://mirror.example/game"},
        {"only a slash", "/", fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::SettingsStore settings(Platform::AppPaths::Current().SettingsFile());
        settings.DeleteAll();
        if (!c.stored.empty()) {
            settings.SetString(AssetBundleSetupResolverProduction::HostSettingKey, c.stored);
        }
        // Saved before the checks because the resolver made without arguments does not see this
        // `settings` object and has to read the values from the file.
        ASSERT_TRUE(settings.Save());
        EXPECT_EQ(AssetBundleSetupResolverProduction(settings).GetAssetBundleHost(), c.host);
        EXPECT_EQ(AssetBundleSetupResolverProduction().GetAssetBundleHost(), c.host);
        EXPECT_EQ(AssetBundleSetupResolverProduction().GetAssetBundleVersion(), "1.3.1");
    }
}

TEST_F(AssetBundleSetupResolverTest, ProductionWithoutASettingsFileWarnsNothing) {
    EXPECT_EQ(AssetBundleSetupResolverProduction().GetAssetBundleHost(),
              AssetBundleSetupResolverProduction::DefaultHost);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AssetBundleSetupResolverTest, FactoryChoosesByBuild) {
    // The version 0.0.1 differs from production's 1.3.1, so the version alone also shows which
    // resolver was chosen.
    WriteConfiguration(R"({"host": "http://dev", "version": "0.0.1"})");
    const auto resolver = AssetBundleSetupResolverFactory::CreateAssetBundleSetupResolver();
    const bool development =
        dynamic_cast<AssetBundleSetupResolverDevelopment*>(resolver.get()) != nullptr;
    EXPECT_EQ(development, AssetBundleSetupResolverFactory::IsDebugBuild());
    EXPECT_EQ(resolver->GetAssetBundleVersion(), development ? "0.0.1" : "1.3.1");
    EXPECT_TRUE(log.Contains("[AssetBundleHostResolverFactory] "));
}

}  // namespace
}  // namespace ZivGames::AssetBundleSystem

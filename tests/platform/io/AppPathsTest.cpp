/*
 * Checks how AppPaths picks the data, config and cache folders from a command-line flag and
 * environment variables, how it fails when they are not enough, and how the process-wide current
 * paths are set. The variables come from a map through a lookup function, so the real environment
 * plays no part in the first two tests.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/io/AppPaths.h"

namespace Platform {
namespace {

using Variables = std::map<std::string, std::string>;

// Answers as getenv does: null for a variable that is not set, an empty string for one set to
// nothing. The function refers to the map and returns pointers into it, so the map must outlive it
// and stay unchanged.
AppPaths::Environment EnvironmentOf(const Variables& variables) {
    return [&variables](const char* name) -> const char* {
        auto found = variables.find(name);
        return found != variables.end() ? found->second.c_str() : nullptr;
    };
}

// The cases show the order of precedence: the flag, then TARROWIND_DATA_DIR, then each XDG
// variable, then the default under HOME. The first two name one root that holds data, config and
// cache; an XDG folder gets a tarrowind folder inside it.
TEST(AppPathsTest, ResolvesFoldersFromXdgHomeAndOverrides) {
    struct Case {
        const char* name;
        Variables variables;
        // An empty optional means no flag was given. A flag with an empty path is a separate case
        // and is ignored too.
        std::optional<std::filesystem::path> flag;
        const char* data;
        const char* config;
        const char* cache;
    };
    // An XDG value counts only when it is absolute, and "~/cache" is relative because nothing
    // expands the tilde. A relative flag, in contrast, is used as it stands. HOME is not needed
    // when the three XDG folders are absolute or a root is given.
    const Case cases[] = {
        {"XDG unset",
         {{"HOME", "/home/ann"}},
         {},
         "/home/ann/.local/share/tarrowind",
         "/home/ann/.config/tarrowind",
         "/home/ann/.cache/tarrowind"},
        {"XDG empty",
         {{"HOME", "/home/ann"},
          {"XDG_DATA_HOME", ""},
          {"XDG_CONFIG_HOME", ""},
          {"XDG_CACHE_HOME", ""}},
         {},
         "/home/ann/.local/share/tarrowind",
         "/home/ann/.config/tarrowind",
         "/home/ann/.cache/tarrowind"},
        {"XDG relative",
         {{"HOME", "/home/ann"},
          {"XDG_DATA_HOME", "data"},
          {"XDG_CONFIG_HOME", "./config"},
          {"XDG_CACHE_HOME", "~/cache"}},
         {},
         "/home/ann/.local/share/tarrowind",
         "/home/ann/.config/tarrowind",
         "/home/ann/.cache/tarrowind"},
        {"XDG absolute",
         {{"HOME", "/home/ann"},
          {"XDG_DATA_HOME", "/x/data"},
          {"XDG_CONFIG_HOME", "/x/config/"},
          {"XDG_CACHE_HOME", "/x/cache"}},
         {},
         "/x/data/tarrowind",
         "/x/config/tarrowind",
         "/x/cache/tarrowind"},
        {"XDG absolute without HOME",
         {{"XDG_DATA_HOME", "/x/data"},
          {"XDG_CONFIG_HOME", "/x/config"},
          {"XDG_CACHE_HOME", "/x/cache"}},
         {},
         "/x/data/tarrowind",
         "/x/config/tarrowind",
         "/x/cache/tarrowind"},
        {"variable override",
         {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/x/data"}, {"TARROWIND_DATA_DIR", "/portable"}},
         {},
         "/portable/data",
         "/portable/config",
         "/portable/cache"},
        {"flag beats variable",
         {{"TARROWIND_DATA_DIR", "/portable"}},
         "/flag",
         "/flag/data",
         "/flag/config",
         "/flag/cache"},
        {"relative flag kept as given", {}, "run", "run/data", "run/config", "run/cache"},
        {"empty variable ignored",
         {{"HOME", "/home/ann"}, {"TARROWIND_DATA_DIR", ""}},
         {},
         "/home/ann/.local/share/tarrowind",
         "/home/ann/.config/tarrowind",
         "/home/ann/.cache/tarrowind"},
        {"empty flag ignored",
         {{"TARROWIND_DATA_DIR", "/portable"}},
         "",
         "/portable/data",
         "/portable/config",
         "/portable/cache"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::optional<AppPaths> paths =
            AppPaths::Resolve(EnvironmentOf(c.variables), c.flag, &error);
        // Stops the whole test on failure, because the lines below read through the optional.
        ASSERT_TRUE(paths) << error;
        EXPECT_EQ(paths->Data(), c.data);
        EXPECT_EQ(paths->Config(), c.config);
        EXPECT_EQ(paths->Cache(), c.cache);
        EXPECT_EQ(paths->SettingsFile(), std::filesystem::path(c.config) / "settings.json");
        // Resolving does not find the packaged folder; it stays empty until SetPackagedData is
        // called.
        EXPECT_TRUE(paths->PackagedData().empty());
    }
}

TEST(AppPathsTest, FailsWithAClearReasonWhenAFolderNeedsAMissingHome) {
    struct Case {
        const char* name;
        Variables variables;
        // The variable the message must name, which is that of the first folder lacking a place,
        // with data looked at before cache. With nothing set it is XDG_DATA_HOME; with data and
        // config given, only the cache is left to fail.
        const char* namedVariable;
    };
    const Case cases[] = {
        {"nothing set", {}, "XDG_DATA_HOME"},
        {"HOME empty", {{"HOME", ""}}, "XDG_DATA_HOME"},
        {"HOME relative", {{"HOME", "home/ann"}}, "XDG_DATA_HOME"},
        {"only the cache needs HOME",
         {{"XDG_DATA_HOME", "/x/data"}, {"XDG_CONFIG_HOME", "/x/config"}},
         "XDG_CACHE_HOME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(AppPaths::Resolve(EnvironmentOf(c.variables), std::nullopt, &error));
        EXPECT_NE(error.find("HOME"), std::string::npos) << error;
        EXPECT_NE(error.find(c.namedVariable), std::string::npos) << error;
        // The message must also offer the flag, which works without HOME.
        EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
    }
}

TEST(AppPathsTest, CurrentHoldsWhatWasSetIncludingThePackagedFolder) {
    // The current paths are shared by the whole process, so the old ones are copied here and put
    // back at the end. The checks between are EXPECTs, which let the test run on to that last line
    // when one fails.
    const AppPaths saved = AppPaths::Current();
    AppPaths paths("/d", "/c", "/k");
    paths.SetPackagedData("/usr/share/tarrowind");

    AppPaths::SetCurrent(paths);

    EXPECT_EQ(AppPaths::Current().Data(), "/d");
    EXPECT_EQ(AppPaths::Current().Config(), "/c");
    EXPECT_EQ(AppPaths::Current().Cache(), "/k");
    EXPECT_EQ(AppPaths::Current().PackagedData(), "/usr/share/tarrowind");
    AppPaths::SetCurrent(saved);
}

}  // namespace
}  // namespace Platform

/*
 * Runs the tarrowind program with an argument string and checks its exit status and a fragment of
 * its output. The tables expect 0 for success, 1 for a command line that was understood but whose
 * run failed, and 2 for a usage error. Runs without a subcommand get NoScreen, so that they end
 * with an error instead of opening a window. The subcommand test first generates a world, which
 * its later runs read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Version.h"
#include "content/BuiltContent.h"
#include "platform/io/TempFolder.h"
#include "support/RunTarrowind.h"

namespace {

namespace fs = std::filesystem;

using Testing::LineCount;
using Testing::RunTarrowind;

// No display for the game that `tarrowind` alone opens: it prints what it knows, then fails.
const std::string NoScreen = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

TEST(CommandLine, ExitStatusAndOutput) {
    struct Case {
        const char* arguments;
        int status;
        const char* expected;
    };
    // The first row is a valid command line that fails later for want of a display, hence 1 and
    // not 2; the last lacks the flag's value.
    const Case cases[] = {
        {"--data-dir /tmp/tarrowind-cli-test", 1, "tarrowind: no display"},
        {"--version", 0, Tarrowind::Version},
        {"--help", 0, "--data-dir"},
        {"frobnicate", 2, "frobnicate"},
        {"--no-such-flag", 2, "--no-such-flag"},
        {"--data-dir", 2, "--data-dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Testing::CommandResult result = RunTarrowind(c.arguments, NoScreen);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << result.output;
        if (c.status == 2) {
            EXPECT_EQ(LineCount(result.output), 1) << "usage errors take one line";
        }
    }
}

// The first row sets flag and variable together to show that the flag wins; the last unsets the
// variable so that XDG_DATA_HOME decides. The first two folders gain "/data", the XDG one
// "/tarrowind".
TEST(CommandLine, DataFolderComesFromTheFlagThenTheVariableThenXdg) {
    struct Case {
        const char* arguments;
        const char* environment;
        const char* folder;
    };
    const Case cases[] = {
        {"--data-dir /tmp/tw-flag", "TARROWIND_DATA_DIR=/tmp/tw-env", "/tmp/tw-flag/data"},
        {"", "TARROWIND_DATA_DIR=/tmp/tw-env", "/tmp/tw-env/data"},
        {"", "env -u TARROWIND_DATA_DIR XDG_DATA_HOME=/tmp/tw-xdg", "/tmp/tw-xdg/tarrowind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        // NoScreen begins with env, so a VAR=value after it is one more assignment for env; the
        // last row starts a second env, which the first one runs.
        const Testing::CommandResult result =
            RunTarrowind(c.arguments, NoScreen + " " + c.environment);
        EXPECT_EQ(result.status, 1) << "no display";
        EXPECT_NE(result.output.find(std::string("Data folder: ") + c.folder), std::string::npos)
            << result.output;
    }
}

TEST(CommandLine, TakesOneTarrowindLinkWithoutASubcommand) {
    struct Case {
        const char* arguments;
        int status;
        const char* expected;
    };
    const char* link = "tarrowind://home?trigger=notification&notificationId=3";
    // The table keeps opened.c_str(), so this string must outlive it.
    const std::string opened = std::string("Opened with: ") + link;
    // The quotes in the first row keep a shell from reading the link's & as the end of the
    // command. Of two links the second is named as the surplus one, and a link is refused beside a
    // subcommand in either order.
    const Case cases[] = {
        {"'tarrowind://home?trigger=notification&notificationId=3'", 1, opened.c_str()},
        {"https://example.com/x", 2, "https://example.com/x"},
        {"tarrowind://a tarrowind://b", 2, "tarrowind://b"},
        {"tarrowind://a generate --generator Isle --seed s --id w", 2, "takes no subcommand"},
        {"generate --generator Isle --seed s --id w tarrowind://a", 2, "takes no subcommand"},
        {"generate --generator Isle --seed s --id w extra", 2, "not expected: extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Testing::CommandResult result = RunTarrowind(
            std::string("--data-dir /tmp/tarrowind-cli-test ") + c.arguments, NoScreen);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << result.output;
        if (c.status == 2) {
            EXPECT_EQ(LineCount(result.output), 1) << "usage errors take one line";
        }
    }
}

// `--data-dir DIR` before the subcommand, right after its name or at the end: the same run.
TEST(CommandLine, GlobalOptionsGoBeforeOrAfterTheSubcommand) {
    const Platform::TempFolder temp;
    const fs::path setup = temp.Path() / "setup";
    // Makes the world that inspect, edit and render read below, so a failure here ends the test.
    // World size 2,2,2 is expected to come back from inspect as 16 blocks a side, eight per unit.
    ASSERT_EQ(RunTarrowind("--data-dir " + setup.string() +
                           " generate --generator Plane --seed s --world-size 2,2,2 --id w")
                  .status,
              0);
    const std::string world = (setup / "data" / "Games" / "VoxelGame" / "w.dat").string();
    const fs::path saves = fs::path("data") / "Games" / "VoxelGame";

    struct Subcommand {
        // Entries are joined with spaces, so one may hold several arguments, but the name must
        // stand alone for AfterTheName to insert behind it.
        std::vector<std::string> words;  // the subcommand's name first
        int status;
        // An empty string matches whatever was printed, as find returns 0 for it.
        std::string said;
        fs::path made;  // a file the run writes in the data folder, if any
    };
    const Subcommand subcommands[] = {
        {{"generate", "--generator Plane --seed x --id w"}, 0, "w.dat", saves / "w.dat"},
        {{"inspect", world, "info"}, 0, R"("size":[16,16,16])", {}},
        {{"edit", world, "set 1 5 1 Stone"}, 0, "holds Stone", {}},
        {{"render", world, "--out", (temp.Path() / "w.png").string(), "--size 16x12"}, 0, "", {}},
        {{"bundle", "list", Testing::EmbeddedBundleFile("tarrowindscenes").string()},
         0,
         "tarrowindplayer.json",
         {}},
        {{"play", "--headless --frames 1 --world nosuch"}, 1, "no catalogue world nosuch", {}},
    };
    enum class Place { Before, AfterTheName, AtTheEnd };
    // Lets render get a context from Mesa's EGL without a display, with OpenGL reported as 3.3.
    const std::string environment = "EGL_PLATFORM=surfaceless MESA_GL_VERSION_OVERRIDE=3.3";
    for (const Subcommand& subcommand : subcommands) {
        for (const Place place : {Place::Before, Place::AfterTheName, Place::AtTheEnd}) {
            // Each run gets its own folder, such as "generate0" for Before, so the w.dat looked
            // for afterwards cannot come from an earlier run.
            const fs::path data = temp.Path() / (subcommand.words[0] + std::to_string(int(place)));
            const std::string option = "--data-dir " + data.string();
            std::vector<std::string> words = subcommand.words;
            // Points into this run's copy of the words. For generate the three places give
            // "--data-dir D generate ...", "generate --data-dir D ..." and "generate ...
            // --data-dir D".
            const auto at = place == Place::Before         ? words.begin()
                            : place == Place::AfterTheName ? words.begin() + 1
                                                           : words.end();
            words.insert(at, option);
            std::string arguments;
            for (const std::string& word : words) {
                arguments += word + " ";
            }
            SCOPED_TRACE(arguments);
            const Testing::CommandResult result = RunTarrowind(arguments, environment);
            EXPECT_EQ(result.status, subcommand.status) << result.output;
            EXPECT_NE(result.output.find(subcommand.said), std::string::npos) << result.output;
            if (!subcommand.made.empty()) {
                EXPECT_TRUE(fs::exists(data / subcommand.made));
            }
        }
    }
}

// Without a file, inspect is otherwise a usage error; the version flag must win over the missing
// argument.
TEST(CommandLine, TheVersionFlagAlsoFollowsASubcommand) {
    const Testing::CommandResult result = RunTarrowind("inspect --version");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find(Tarrowind::Version), std::string::npos) << result.output;
}

}  // namespace

/*
 * Checks the program's top-level command line through tables of arguments, each with the exit
 * status and a piece of text the output must contain. The tests cover the plain start and general
 * flags, the order in which the data folder's sources are tried, and the link that may stand in
 * place of a subcommand. Wrong usage has to end with status 2 and a single line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Version.h"
#include "support/RunTarrowind.h"

namespace {

using Testing::LineCount;
using Testing::RunTarrowind;

TEST(CommandLine, ExitStatusAndOutput) {
    struct Case {
        const char* arguments;
        int status;
        const char* expected;
    };
    // In the failing rows the expected text is the offending argument itself, so the message has
    // to name what was wrong. The last row gives the flag without its value.
    const Case cases[] = {
        {"--data-dir /tmp/tarrowind-cli-test", 0, "Tarrowind "},
        {"--version", 0, Tarrowind::Version},
        {"--help", 0, "--data-dir"},
        {"frobnicate", 2, "frobnicate"},
        {"--no-such-flag", 2, "--no-such-flag"},
        {"--data-dir", 2, "--data-dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Testing::CommandResult result = RunTarrowind(c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << result.output;
        if (c.status == 2) {
            EXPECT_EQ(LineCount(result.output), 1) << "usage errors take one line";
        }
    }
}

TEST(CommandLine, DataFolderComesFromTheFlagThenTheVariableThenXdg) {
    struct Case {
        const char* arguments;
        const char* environment;
        const char* folder;
    };
    // The first row sets both flag and variable, and the flag wins. The last removes the variable
    // with env -u, since one inherited from the caller would hide the XDG folder. The flag and the
    // variable get "/data" appended, XDG gets "/tarrowind".
    const Case cases[] = {
        {"--data-dir /tmp/tw-flag", "TARROWIND_DATA_DIR=/tmp/tw-env", "/tmp/tw-flag/data"},
        {"", "TARROWIND_DATA_DIR=/tmp/tw-env", "/tmp/tw-env/data"},
        {"", "env -u TARROWIND_DATA_DIR XDG_DATA_HOME=/tmp/tw-xdg", "/tmp/tw-xdg/tarrowind"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        const Testing::CommandResult result = RunTarrowind(c.arguments, c.environment);
        EXPECT_EQ(result.status, 0);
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
    // Kept in a named string because the table stores its c_str(), which has to stay valid until
    // the loop ends.
    const std::string opened = std::string("Opened with: ") + link;
    // The single quotes keep a shell from reading & as its background operator. The full link is
    // expected back, so losing everything after the & would fail the row. With two links the
    // message names the second, the one too many.
    const Case cases[] = {
        {"'tarrowind://home?trigger=notification&notificationId=3'", 0, opened.c_str()},
        {"https://example.com/x", 2, "https://example.com/x"},
        {"tarrowind://a tarrowind://b", 2, "tarrowind://b"},
        {"tarrowind://a generate --generator Isle --seed s --id w", 2, "takes no subcommand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const Testing::CommandResult result =
            RunTarrowind(std::string("--data-dir /tmp/tarrowind-cli-test ") + c.arguments);
        EXPECT_EQ(result.status, c.status);
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << result.output;
        if (c.status == 2) {
            EXPECT_EQ(LineCount(result.output), 1) << "usage errors take one line";
        }
    }
}

}  // namespace

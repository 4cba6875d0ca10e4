/*
 * Checks finding and launching external programs against small shell scripts in a temporary folder
 * that replaces PATH. Each script records the arguments it receives, so a test can compare what
 * was passed with what arrived.
 */
#include <gtest/gtest.h>

#include "platform/device/ExternalProgram.h"
#include "platform/device/FakePrograms.h"

namespace Platform {
namespace {

TEST(ExternalProgramTest, FindsOnlyExecutableFilesOnPath) {
    Testing::FakePrograms programs;
    programs.Add("tool");
    // A file created this way has no execute permission, so the lookup must pass over it although
    // the name matches.
    std::ofstream(programs.Folder() / "plain") << "not executable";
    EXPECT_EQ(ExternalProgram::FindOnPath("tool"), programs.Folder() / "tool");
    EXPECT_EQ(ExternalProgram::FindOnPath("plain"), std::nullopt);
    EXPECT_EQ(ExternalProgram::FindOnPath("missing"), std::nullopt);
    // An empty name joined to a folder gives the folder itself, which exists but is no program.
    EXPECT_EQ(ExternalProgram::FindOnPath(""), std::nullopt);
}

TEST(ExternalProgramTest, ArgumentsArriveAsTheyStandAndTheExitStatusComesBack) {
    Testing::FakePrograms programs;
    programs.Add("tool", "exit 3");
    // A shell would change each of these: split at the space, run the substitution, start a second
    // command at the semicolon, or lose the empty argument.
    const std::vector<std::string> arguments = {"a b", "$(touch pwned)", "'\"; echo x", ""};
    const ExternalProgram::Result result =
        ExternalProgram::Run(programs.Folder() / "tool", arguments);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(programs.Calls("tool"), arguments);
    EXPECT_FALSE(std::filesystem::exists(programs.Folder() / "pwned"));
}

TEST(ExternalProgramTest, AProgramThatCannotStartSaysWhy) {
    Testing::FakePrograms programs;
    // The script exists and is executable, but its interpreter does not exist, so the failure
    // shows at the start and not as an exit status.
    programs.Add("broken", "exit 0", "/nonexistent/interpreter");
    const ExternalProgram::Result result = ExternalProgram::Run(programs.Folder() / "broken", {});
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.error.find("broken"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace Platform

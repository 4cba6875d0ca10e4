#include "CommandLine.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "PackagedDataFolder.h"
#include "StartGame.h"
#include "Subcommand.h"
#include "Subcommands.h"
#include "Version.h"
#include "platform/device/LaunchArguments.h"
#include "platform/io/AppPaths.h"

namespace Tarrowind {

namespace {

// Where the game keeps its files: --data-dir, else TARROWIND_DATA_DIR, else the XDG folders.
bool SetUpPaths(const std::string& dataDir) {
    // An empty value, as when the flag is absent, leaves this unset rather than naming an empty
    // path.
    std::optional<std::filesystem::path> flag;
    if (!dataDir.empty()) {
        flag = dataDir;
    }
    std::string error;
    std::optional<Platform::AppPaths> paths = Platform::AppPaths::FromEnvironment(flag, &error);
    if (!paths) {
        fmt::print(stderr, "tarrowind: {}\n", error);
        return false;
    }
    // The packaged folder is added before the paths become current, because the next line moves
    // the object away.
    paths->SetPackagedData(FindPackagedDataFolder());
    Platform::AppPaths::SetCurrent(std::move(*paths));
    return true;
}

// The link the desktop opens the game with ("tarrowind://home?..."), alone, without a
// subcommand.
CLI::Option* AddDeepLink(CLI::App& app, std::string& link) {
    return app
        .add_option("link", link, "A tarrowind:// link to open the game with (from the desktop)")
        ->check([](const std::string& text) {
            // CLI11 takes an empty string as a pass and any other text as the error message.
            return text.starts_with("tarrowind://") ? std::string()
                                                    : "not a tarrowind:// link: " + text;
        });
}

// What a player starting the game from a terminal may want to know.
void PrintOverview() {
    const Platform::AppPaths& paths = Platform::AppPaths::Current();
    fmt::print("Tarrowind {}\n", Version);
    if (!Platform::LaunchArguments::DeepLink().empty()) {
        fmt::print("Opened with: {}\n", Platform::LaunchArguments::DeepLink());
    }
    fmt::print("Data folder: {}\nSettings folder: {}\n", paths.Data().string(),
               paths.Config().string());
    fmt::print("Run 'tarrowind --help' for the subcommands and options.\n");
    std::fflush(stdout);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Tarrowind, a voxel sandbox game.", "tarrowind"};
    app.set_version_flag("--version", std::string("Tarrowind ") + Version);
    std::string dataDir;
    app.add_option("--data-dir", dataDir,
                   "Keep worlds, settings and downloads under this folder "
                   "(default: TARROWIND_DATA_DIR, else the XDG folders)");

    std::string deepLink;
    AddDeepLink(app, deepLink);

    // Subcommands hand what they do not know to the command line: a global option may follow
    // the subcommand.
    app.fallthrough();
    const std::vector<Subcommand> subcommands = AddSubcommands(app);
    // An argument that falls through and is no link stays unexpected, as without the fallthrough.
    app.validate_positionals();
    try {
        app.parse(argc, argv);
        if (!deepLink.empty() && !app.get_subcommands().empty()) {
            throw CLI::ValidationError("link", "a tarrowind:// link takes no subcommand");
        }
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        fmt::print(stderr, "tarrowind: {} (see 'tarrowind --help')\n", e.what());
        return ExitUsage;
    }

    if (!SetUpPaths(dataDir)) {
        return ExitFailure;
    }
    Platform::LaunchArguments::SetDeepLink(deepLink);
    for (const Subcommand& subcommand : subcommands) {
        if (subcommand.command->parsed()) {
            return subcommand.run();
        }
    }
    PrintOverview();
    return RunStartScreen();
}

}  // namespace Tarrowind

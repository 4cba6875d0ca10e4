/*
 * Chooses the data, config and cache folders from a command-line folder and environment variables,
 * without touching the disk. An override root settles all three at once; otherwise each folder is
 * looked up on its own, first in its XDG variable and then under HOME, and the first one that
 * cannot be found fails the whole resolution. The chosen paths are kept in one process-wide object
 * that SetCurrent fills and Current reads.
 */
#include "platform/io/AppPaths.h"

#include <fmt/format.h>

#include <cstdlib>

namespace Platform {

namespace {

constexpr const char* GameFolder = "tarrowind";
constexpr const char* DataDirVariable = "TARROWIND_DATA_DIR";

struct XdgFolder {
    const char* variable;
    const char* homeRelativeDefault;
};

constexpr XdgFolder DataFolder{"XDG_DATA_HOME", ".local/share"};
constexpr XdgFolder ConfigFolder{"XDG_CONFIG_HOME", ".config"};
constexpr XdgFolder CacheFolder{"XDG_CACHE_HOME", ".cache"};

std::optional<std::filesystem::path> NonEmpty(const char* value) {
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> Absolute(const char* value) {
    std::optional<std::filesystem::path> path = NonEmpty(value);
    if (!path || path->is_relative()) {
        return std::nullopt;
    }
    return path;
}

std::optional<std::filesystem::path> OverrideFolder(
    const AppPaths::Environment& environment,
    const std::optional<std::filesystem::path>& dataDirFlag) {
    // An empty flag counts as not given, so the variable still gets its turn. A relative folder is
    // accepted here, unlike in the XDG variables, and then depends on the working directory.
    if (dataDirFlag && !dataDirFlag->empty()) {
        return dataDirFlag;
    }
    return NonEmpty(environment(DataDirVariable));
}

std::optional<std::filesystem::path> ResolveXdg(const AppPaths::Environment& environment,
                                                const XdgFolder& folder, std::string* error) {
    // With XDG_CACHE_HOME=/var/tmp the cache is /var/tmp/tarrowind; with it unset and
    // HOME=/home/user it is /home/user/.cache/tarrowind.
    if (std::optional<std::filesystem::path> base = Absolute(environment(folder.variable))) {
        return *base / GameFolder;
    }
    if (std::optional<std::filesystem::path> home = Absolute(environment("HOME"))) {
        return *home / folder.homeRelativeDefault / GameFolder;
    }
    if (error != nullptr) {
        *error = fmt::format(
            "cannot find the game folders: HOME is not an absolute path and {} is not set to one; "
            "use --data-dir DIR",
            folder.variable);
    }
    return std::nullopt;
}

// Built on the first call, so its use does not depend on the order in which static objects are
// initialised.
AppPaths& CurrentPaths() {
    static AppPaths paths;
    return paths;
}

}  // namespace

AppPaths::AppPaths(std::filesystem::path data, std::filesystem::path config,
                   std::filesystem::path cache)
    : _data(std::move(data)), _config(std::move(config)), _cache(std::move(cache)) {}

std::optional<AppPaths> AppPaths::Resolve(const Environment& environment,
                                          const std::optional<std::filesystem::path>& dataDirFlag,
                                          std::string* error) {
    if (std::optional<std::filesystem::path> root = OverrideFolder(environment, dataDirFlag)) {
        return AppPaths(*root / "data", *root / "config", *root / "cache");
    }
    std::optional<std::filesystem::path> data = ResolveXdg(environment, DataFolder, error);
    if (!data) {
        return std::nullopt;
    }
    // Can fail even though data succeeded: an absolute XDG_DATA_HOME needs no HOME, while this
    // folder may.
    std::optional<std::filesystem::path> config = ResolveXdg(environment, ConfigFolder, error);
    if (!config) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> cache = ResolveXdg(environment, CacheFolder, error);
    if (!cache) {
        return std::nullopt;
    }
    return AppPaths(std::move(*data), std::move(*config), std::move(*cache));
}

std::optional<AppPaths> AppPaths::FromEnvironment(
    const std::optional<std::filesystem::path>& dataDirFlag, std::string* error) {
    return Resolve([](const char* name) { return std::getenv(name); }, dataDirFlag, error);
}

const AppPaths& AppPaths::Current() {
    return CurrentPaths();
}

void AppPaths::SetCurrent(AppPaths paths) {
    // Replaces the whole object, packaged data folder included, without a lock; references from
    // Current() then show the new paths.
    CurrentPaths() = std::move(paths);
}

}  // namespace Platform

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Platform {

// The folders the game reads and writes, following the XDG base directories:
// - data, $XDG_DATA_HOME/tarrowind (default ~/.local/share/tarrowind): worlds, bundles and
//   screenshots;
// - config, $XDG_CONFIG_HOME/tarrowind (default ~/.config/tarrowind): stored settings;
// - cache, $XDG_CACHE_HOME/tarrowind (default ~/.cache/tarrowind): partial downloads.
// Empty or relative XDG values are ignored. An override folder DIR (`--data-dir DIR`, else
// TARROWIND_DATA_DIR) puts them at DIR/data, DIR/config and DIR/cache instead.
// Resolution creates no folders; the code that writes creates them.
class AppPaths {
public:
    // Looks up an environment variable; null when unset.
    using Environment = std::function<const char*(const char*)>;

    AppPaths() = default;
    AppPaths(std::filesystem::path data, std::filesystem::path config, std::filesystem::path cache);

    // Fails, with `error` set, when a folder needs HOME and HOME is unset, empty or relative.
    static std::optional<AppPaths> Resolve(const Environment& environment,
                                           const std::optional<std::filesystem::path>& dataDirFlag,
                                           std::string* error = nullptr);
    // Resolve() with the process environment.
    static std::optional<AppPaths> FromEnvironment(
        const std::optional<std::filesystem::path>& dataDirFlag, std::string* error = nullptr);

    const std::filesystem::path& Data() const { return _data; }
    const std::filesystem::path& Config() const { return _config; }
    const std::filesystem::path& Cache() const { return _cache; }
    std::filesystem::path SettingsFile() const { return _config / "settings.json"; }

    // The read-only packaged data folder (the install's or the build tree's share folder),
    // set by the executable; empty until then.
    const std::filesystem::path& PackagedData() const { return _packagedData; }
    void SetPackagedData(std::filesystem::path folder) { _packagedData = std::move(folder); }

    // The paths of this process. Set once by main before other threads start; empty until then.
    static const AppPaths& Current();
    static void SetCurrent(AppPaths paths);

private:
    std::filesystem::path _data;
    std::filesystem::path _config;
    std::filesystem::path _cache;
    std::filesystem::path _packagedData;
};

}  // namespace Platform

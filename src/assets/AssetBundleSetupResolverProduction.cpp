#include "assets/AssetBundleSetupResolverProduction.h"

#include <system_error>

#include "platform/core/SettingsStore.h"
#include "platform/io/AppPaths.h"

namespace ZivGames::AssetBundleSystem {
namespace {

std::string HostSetting(const Platform::SettingsStore& settings) {
    std::string host = settings.GetString(AssetBundleSetupResolverProduction::HostSettingKey);
    // A trailing "/" would double the one the base path adds.
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    return host.empty() ? std::string(AssetBundleSetupResolverProduction::DefaultHost) : host;
}

// A first run has no settings file yet; the store would warn about it.
std::string StoredHost() {
    const Platform::AppPaths& paths = Platform::AppPaths::Current();
    std::error_code error;
    if (paths.Config().empty() || !std::filesystem::exists(paths.SettingsFile(), error)) {
        return std::string(AssetBundleSetupResolverProduction::DefaultHost);
    }
    return HostSetting(Platform::SettingsStore(paths.SettingsFile()));
}

}  // namespace

AssetBundleSetupResolverProduction::AssetBundleSetupResolverProduction() : _host(StoredHost()) {}

AssetBundleSetupResolverProduction::AssetBundleSetupResolverProduction(
    const Platform::SettingsStore& settings)
    : _host(HostSetting(settings)) {}

}  // namespace ZivGames::AssetBundleSystem

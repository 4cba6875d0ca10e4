#pragma once

#include <filesystem>
#include <string_view>

namespace Testing {

// The build tree's packaged data folder, where the build packs the built-in bundles and writes
// AssetBundleSetupConfiguration.json (the executable uses it when it is not installed).
inline std::filesystem::path BuildPackagedDataFolder() {
    return TARROWIND_BUILD_PACKAGED_DATA;
}

// The built-in bundle file of that name ("voxelplayerworldembedded_v1") in the build tree.
inline std::filesystem::path EmbeddedBundleFile(std::string_view name) {
    return BuildPackagedDataFolder() / "EmbeddedAssetBundles" / "1.3.1" / name;
}

}  // namespace Testing

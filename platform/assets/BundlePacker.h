#pragma once

#include <filesystem>
#include <stdexcept>

namespace Platform {

// A bundle folder that cannot be packed; the message names the file and the reason.
class BundlePackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Packs the folder described by its "bundle.json",
//   {"name", "sceneBundle", "assets": [{"file": "worlds/isle/IsleWorldData.json", "kind": "data",
//    "type": "VoxelEngine.WorldData"}]},
// into the bundle archive `out`, each file stored as "assets/" + its path in lower case. Checks
// every file before writing anything; writes through a temporary file and a rename. The same
// inputs give the same bytes. Throws BundlePackError.
void PackBundle(const std::filesystem::path& dir, const std::filesystem::path& out);

}  // namespace Platform

#pragma once

#include <filesystem>

namespace Tarrowind {

// The read-only folder of the built-in bundles: <executable's folder>/../share/tarrowind when it
// exists (an installed game), else the build tree's share/tarrowind, where the build packs them.
std::filesystem::path FindPackagedDataFolder();

}  // namespace Tarrowind

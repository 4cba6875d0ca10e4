#pragma once

#include <vector>

#include "Subcommand.h"

namespace Tarrowind {

// Every subcommand of `tarrowind`, each defined in its own file of app/.
std::vector<Subcommand> AddSubcommands(CLI::App& app);

}  // namespace Tarrowind

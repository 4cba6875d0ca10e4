#include "Subcommands.h"

namespace Tarrowind {

std::vector<Subcommand> AddSubcommands(CLI::App& app) {
    return {
        AddGenerateCommand(app),
    };
}

}  // namespace Tarrowind

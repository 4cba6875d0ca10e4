#include "Subcommands.h"

namespace Tarrowind {

std::vector<Subcommand> AddSubcommands(CLI::App& app) {
    return {
        AddGenerateCommand(app),
        AddInspectCommand(app),
    };
}

}  // namespace Tarrowind

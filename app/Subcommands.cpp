/*
 * Gathers the program's subcommands into one list by calling each one's add function on the
 * parser.
 */
#include "Subcommands.h"

namespace Tarrowind {

std::vector<Subcommand> AddSubcommands(CLI::App& app) {
    return {
        AddBundleCommand(app),  AddEditCommand(app), AddGenerateCommand(app),
        AddInspectCommand(app), AddPlayCommand(app), AddRenderCommand(app),
    };
}

}  // namespace Tarrowind

#pragma once

#include <vector>

#include "Subcommand.h"

namespace Tarrowind {

// Every subcommand of `tarrowind`, each defined in its own file of app/.
std::vector<Subcommand> AddSubcommands(CLI::App& app);

// tarrowind bundle pack DIR --out FILE | list FILE
Subcommand AddBundleCommand(CLI::App& app);

// tarrowind edit FILE set X Y Z TYPE | place X Y Z TYPE [--simulate SECONDS]
//                     | destroy X Y Z [--simulate SECONDS]
Subcommand AddEditCommand(CLI::App& app);

// tarrowind generate --generator NAME --seed TEXT [--world-size CX,CY,CZ] [--dirt-height N]
//                    [--water-height N] [--config FILE.json] --id ID
Subcommand AddGenerateCommand(CLI::App& app);

// tarrowind inspect FILE info|block X Y Z|column X Z
Subcommand AddInspectCommand(CLI::App& app);

// tarrowind play [--world ID] [--size WxH] [--fullscreen] [--headless --frames N]
Subcommand AddPlayCommand(CLI::App& app);

// tarrowind render FILE --out FILE.png [--size WxH] [--camera X,Y,Z] [--look YAW,PITCH]
//                   [--fov DEG] [--far UNITS] [--bundle-world ID]
Subcommand AddRenderCommand(CLI::App& app);

}  // namespace Tarrowind

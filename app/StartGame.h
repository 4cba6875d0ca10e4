#pragma once

namespace Tarrowind {

// `tarrowind` alone, or with a tarrowind:// link: the game in a window from its start screen,
// until the window closes. Returns the exit status.
int RunStartScreen();

}  // namespace Tarrowind

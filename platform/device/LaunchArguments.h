#pragma once

#include <string>

namespace Platform {

// What the program was started with, kept for the game: the deep link ("tarrowind://...")
// that opened it, if any. Set once by main before other threads start.
class LaunchArguments {
public:
    static void SetDeepLink(std::string link);
    static const std::string& DeepLink();
};

}  // namespace Platform

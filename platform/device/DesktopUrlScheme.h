#pragma once

#include <memory>
#include <string>

#include "platform/device/NativeClassRegistry.h"

namespace Platform {

// The deep link the program was started with (LaunchArguments). It is reported once: the
// game asks again each time it regains focus, and the link opened the program only once.
class DesktopUrlScheme {
public:
    // getLastUrlSchemeUsed.
    static NativeMethods Methods(std::shared_ptr<DesktopUrlScheme> urlScheme);

    std::string TakeLastUrlSchemeUsed();

private:
    bool _reported = false;
};

}  // namespace Platform

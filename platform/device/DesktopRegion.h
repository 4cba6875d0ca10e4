#pragma once

#include <string>
#include <string_view>

#include "platform/device/NativeClassRegistry.h"

namespace Platform {

// The device's country on the desktop: the territory of the locale in LC_ALL, LC_MESSAGES or
// LANG, the first that is set and not empty.
class DesktopRegion {
public:
    // retrieveDeviceLocationCode.
    static NativeMethods Methods();

    // "pt_BR.UTF-8" gives "BR"; "C", "POSIX", "en" or "" give "".
    static std::string CountryOfLocale(std::string_view locale);
    static std::string CountryOfEnvironment();
};

}  // namespace Platform

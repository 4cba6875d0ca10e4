#pragma once

#include <string>

#include "platform/device/NativeClassRegistry.h"

namespace Platform {

// Opening another app on the desktop: there are no installed phone apps, so the other app's
// store page is opened instead (DesktopLinkOpener). Answers "store" when it opened, "none"
// when there was nothing to open it with.
class DesktopExternalAppOpener {
public:
    // callExternalApp (async).
    static NativeMethods Methods();

    static std::string StoreLink(const std::string& packageId);
};

}  // namespace Platform

#pragma once

#include "platform/device/NativeClassRegistry.h"

namespace Platform {

// The store review prompt on the desktop: there is no dialog, so the store link is opened
// (DesktopLinkOpener). Answers "YesButtonSelected" when it opened, "LaterButtonSelected" when
// there was nothing to open it with.
class DesktopStoreReview {
public:
    // AskForReview (async).
    static NativeMethods Methods();
};

}  // namespace Platform

#pragma once

#include <string>

#include "platform/device/NativeAnswer.h"

namespace Platform {

// Opens a link with xdg-open, when it is on PATH, on a worker thread; otherwise logs what it
// would have opened. Either way the call is answered once: `openedAnswer` on success, or
// `loggedAnswer` when there is nothing to open with, or an error when xdg-open could not be
// started or failed.
class DesktopLinkOpener {
public:
    static void Open(const std::string& link, const NativeAnswer& answer,
                     const std::string& openedAnswer, const std::string& loggedAnswer);
};

}  // namespace Platform

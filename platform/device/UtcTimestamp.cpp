/*
 * Formats a time cut to whole seconds, since %S would otherwise print a fraction.
 */
#include "platform/device/UtcTimestamp.h"

#include <fmt/chrono.h>

namespace Platform {

std::string UtcTimestamp(std::chrono::system_clock::time_point time) {
    return fmt::format("{:%Y-%m-%dT%H:%M:%SZ}",
                       std::chrono::time_point_cast<std::chrono::seconds>(time));
}

}  // namespace Platform

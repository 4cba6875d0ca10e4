#pragma once

#include <chrono>
#include <string>

namespace Platform {

// "2026-12-23T11:06:09Z": whole seconds, UTC.
std::string UtcTimestamp(std::chrono::system_clock::time_point time);

}  // namespace Platform

/*
 * Measures the Linux machine from /proc text, sysconf and the locale, and keeps one process-wide
 * result. Reads go through Current(), which fills the shared optional on first use, while the
 * setters replace it whole. The two /proc parsers take text rather than paths, so they work on any
 * sample.
 */
#include "platform/device/DeviceInfo.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/device/LocaleLanguage.h"

namespace Platform {
namespace {

std::optional<DeviceInfo>& Stored() {
    static std::optional<DeviceInfo> stored;
    return stored;
}

// A file that cannot be opened gives empty text, which the parsers turn into 0.
std::string ReadText(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // Trailing '\r' is dropped too, so lines ending in "\r\n" parse alike.
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Calls visit(key, value) for every "key : value" line.
template <class Visit>
void ForEachEntry(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        // The last line may lack a newline: end is then npos, substr takes the rest, and the loop
        // ends.
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            visit(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        }
    }
}

// Parsing stops at the first character that is not part of the number, so "16384256 kB" gives
// 16384256.
std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    return value;
}

int ProcessorCountOfSystem() {
    // sysconf returns -1 on failure, which becomes 1.
    return std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN));
}

int MemoryOfSysconf() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    // Widened before multiplying, because the byte count can exceed a 32-bit long.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace

const DeviceInfo& DeviceInfo::Current() {
    if (!Stored()) {
        Stored() = Measure();
    }
    // The reference points into the shared optional: a later Supply changes what it shows, and
    // Reset leaves it dangling.
    return *Stored();
}

void DeviceInfo::Supply(const DeviceInfo& info) {
    Stored() = info;
}

void DeviceInfo::SetGraphics(int memorySize, int shaderLevel) {
    // Starting from Current() measures first if needed; storing only the graphics values would
    // stop the rest from being measured.
    DeviceInfo info = Current();
    info.GraphicsMemorySize = memorySize;
    info.GraphicsShaderLevel = shaderLevel;
    Stored() = info;
}

void DeviceInfo::Reset() {
    Stored().reset();
}

DeviceInfo DeviceInfo::Measure() {
    DeviceInfo info;
    info.ProcessorCount = ProcessorCountOfSystem();
    // Without a reported frequency the struct's default stays.
    if (const int frequency = FrequencyOfCpuInfo(ReadText("/proc/cpuinfo")); frequency > 0) {
        info.ProcessorFrequency = frequency;
    }
    info.SystemMemorySize = MemoryOfMemInfo(ReadText("/proc/meminfo"));
    if (info.SystemMemorySize == 0) {
        info.SystemMemorySize = MemoryOfSysconf();
    }
    info.SystemLanguage = LocaleLanguage::OfEnvironment();
    return info;
}

int DeviceInfo::FrequencyOfCpuInfo(std::string_view cpuinfo) {
    double highest = 0;
    ForEachEntry(cpuinfo, [&](std::string_view key, std::string_view value) {
        if (key == "cpu MHz") {
            // Each processor has its own line, so 1800.5 and 3599.9 give 3600.
            highest = std::max(highest, Number(value).value_or(0));
        }
    });
    return static_cast<int>(std::lround(highest));
}

int DeviceInfo::MemoryOfMemInfo(std::string_view meminfo) {
    double kilobytes = 0;
    ForEachEntry(meminfo, [&](std::string_view key, std::string_view value) {
        if (key == "MemTotal") {
            kilobytes = Number(value).value_or(0);
        }
    });
    // The value is in kB and the fraction is cut: 16384256 / 1024 = 16000.25 gives 16000.
    return static_cast<int>(kilobytes / 1024);
}

}  // namespace Platform

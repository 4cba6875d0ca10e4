#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Measure() gives LinuxDesktop; an Android phone supplies its values.
enum class DevicePlatform { LinuxDesktop, Android };

// What the game knows of the machine it runs on. Main thread only.
struct DeviceInfo {
    static constexpr int DefaultGraphicsMemorySize = 1024;
    // OpenGL 3.3 core.
    static constexpr int DefaultGraphicsShaderLevel = 40;
    // For a processor that reports no frequency.
    static constexpr int DefaultProcessorFrequency = 2000;

    DevicePlatform Platform = DevicePlatform::LinuxDesktop;
    int ProcessorCount = 1;
    int ProcessorFrequency = DefaultProcessorFrequency;  // MHz
    int SystemMemorySize = 0;                            // MB
    int GraphicsMemorySize = DefaultGraphicsMemorySize;  // MB
    int GraphicsShaderLevel = DefaultGraphicsShaderLevel;
    // Lower-case language code of the system ("pt", "de"); empty for none, which reads English.
    std::string SystemLanguage;

    // The values of this process: supplied ones, else measured on first use.
    static const DeviceInfo& Current();
    // Replaces the current values (tests; a device that knows better).
    static void Supply(const DeviceInfo& info);
    // The graphics backend reports its context's values once it has one.
    static void SetGraphics(int memorySize, int shaderLevel);
    // Forgets the current values; the next Current() measures again.
    static void Reset();

    // Reads /proc/cpuinfo, /proc/meminfo, sysconf and the locale variables; graphics values are
    // the defaults.
    static DeviceInfo Measure();
    // The highest "cpu MHz" of /proc/cpuinfo text, rounded; 0 when there is none.
    static int FrequencyOfCpuInfo(std::string_view cpuinfo);
    // "MemTotal" of /proc/meminfo text in MB; 0 when there is none.
    static int MemoryOfMemInfo(std::string_view meminfo);
};

}  // namespace Platform

/*
 * Checks the hardware figures in two ways: the parsers for Linux cpuinfo and meminfo text get
 * fixed strings, while Measure runs on the real machine. The last test covers the process-wide
 * current record, which Supply and SetGraphics change; it finishes with Reset so that later tests
 * do not see its made-up values.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/device/DeviceInfo.h"

namespace Platform {
namespace {

TEST(DeviceInfoTest, FrequencyOfCpuInfo) {
    struct Case {
        const char* name;
        const char* text;
        int frequency;
    };
    // The largest value wins and is rounded to the nearest whole number: of 1200.000 and 2445.614
    // the result is 2446. Without a readable "cpu MHz" value the result is 0.
    const Case cases[] = {
        {"highest of the cores, rounded",
         "processor\t: 0\ncpu MHz\t\t: 1200.000\nflags\t\t: fpu\n\n"
         "processor\t: 1\ncpu MHz\t\t: 2445.614\n",
         2446},
        {"no frequency line (ARM)", "processor\t: 0\nBogoMIPS\t: 48.00\n", 0},
        {"unreadable value", "cpu MHz\t\t: unknown\n", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceInfo::FrequencyOfCpuInfo(c.text), c.frequency);
    }
}

TEST(DeviceInfoTest, MemoryOfMemInfo) {
    struct Case {
        const char* name;
        const char* text;
        int memory;
    };
    // Kilobytes are divided by 1024 and the fraction is dropped: 1049599 / 1024 is just under 1025
    // and gives 1024. The key must match as a whole, wherever its line stands.
    const Case cases[] = {
        {"MemTotal in MB", "MemTotal:        2097152 kB\nMemFree:         1024 kB\n", 2048},
        {"rounded down", "MemFree: 5 kB\nMemTotal:  1049599 kB\n", 1024},
        {"MemTotalX is another key", "MemTotalX: 4096 kB\n", 0},
        {"no MemTotal", "SwapTotal: 4096 kB\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceInfo::MemoryOfMemInfo(c.text), c.memory);
    }
}

TEST(DeviceInfoTest, MeasuresThisMachine) {
    const DeviceInfo info = DeviceInfo::Measure();
    EXPECT_EQ(info.Platform, DevicePlatform::LinuxDesktop);
    EXPECT_EQ(info.ProcessorCount, ::sysconf(_SC_NPROCESSORS_ONLN));
    EXPECT_GT(info.ProcessorFrequency, 0);
    EXPECT_GT(info.SystemMemorySize, 0);
    // Measure fills in defaults for the graphics figures; other values come in through
    // SetGraphics, as in the next test.
    EXPECT_EQ(info.GraphicsMemorySize, DeviceInfo::DefaultGraphicsMemorySize);
    EXPECT_EQ(info.GraphicsShaderLevel, DeviceInfo::DefaultGraphicsShaderLevel);
}

TEST(DeviceInfoTest, SuppliedValuesAndGraphicsReportLastUntilReset) {
    DeviceInfo supplied;
    supplied.ProcessorCount = 2;
    supplied.SystemMemorySize = 900;
    DeviceInfo::Supply(supplied);
    // Changes only the two graphics figures, so the supplied 2 processors and 900 of memory must
    // still be there afterwards.
    DeviceInfo::SetGraphics(256, 30);

    EXPECT_EQ(DeviceInfo::Current().ProcessorCount, 2);
    EXPECT_EQ(DeviceInfo::Current().SystemMemorySize, 900);
    EXPECT_EQ(DeviceInfo::Current().GraphicsMemorySize, 256);
    EXPECT_EQ(DeviceInfo::Current().GraphicsShaderLevel, 30);

    DeviceInfo::Reset();
    EXPECT_EQ(DeviceInfo::Current().ProcessorCount, DeviceInfo::Measure().ProcessorCount);
    EXPECT_EQ(DeviceInfo::Current().GraphicsMemorySize, DeviceInfo::DefaultGraphicsMemorySize);
}

}  // namespace
}  // namespace Platform

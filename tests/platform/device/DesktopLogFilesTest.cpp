/*
 * Writes analytics events and crash reports into temporary folders and reads the files back line
 * by line. Both classes are reached through their tables of native methods, as a caller would use
 * them, and the logger also directly where the test needs to fix the time. Events must be one JSON
 * object per line; crash entries are stamped text lines, with a stack indented below its
 * exception.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/device/DesktopAnalyticsLogger.h"
#include "platform/device/DesktopCrashReporter.h"
#include "platform/io/TempFolder.h"

namespace Platform {
namespace {

using Parameters = std::map<std::string, std::string>;

// A missing file gives an empty list, and the newline that ends the last line adds no extra entry.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(DesktopAnalyticsLoggerTest, AppendsOneJsonLinePerEventToItsOwnFile) {
    TempFolder data;
    // The folder does not exist yet, so the logger has to create it.
    auto logger = std::make_shared<DesktopAnalyticsLogger>(data / "new/folder", "Events.jsonl");
    const auto time =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} + std::chrono::hours{9};
    // The parameter's value is itself JSON text. It must come back as the same string and not as a
    // nested object.
    logger->LogEvent("open_app", {{"origin", R"({"type":"String","data":"organic"})"}}, 0, time);
    DesktopAnalyticsLogger::Methods(logger).at("LogEvent")(
        {std::string("feedback"), Parameters{}, 3});

    const std::vector<std::string> lines = Lines(data / "new/folder/Events.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    const nlohmann::json first = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(first["name"], "open_app");
    EXPECT_EQ(first["parameters"]["origin"], R"({"type":"String","data":"organic"})");
    EXPECT_EQ(first["revision"], 0);
    EXPECT_EQ(first["time"], "2026-12-23T09:00:00Z");
    const nlohmann::json second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["name"], "feedback");
    // Having no parameters is written as an empty object, not as null.
    EXPECT_TRUE(second["parameters"].is_object());
    EXPECT_TRUE(second["parameters"].empty());
    EXPECT_EQ(second["revision"], 3);
}

TEST(DesktopAnalyticsLoggerTest, RejectsArgumentsOutOfOrder) {
    TempFolder data;
    const NativeMethods methods =
        DesktopAnalyticsLogger::Methods(std::make_shared<DesktopAnalyticsLogger>(data.Path(), "e"));
    EXPECT_THROW(methods.at("LogEvent")({std::string("x"), 3, Parameters{}}), NativeCallError);
}

TEST(DesktopCrashReporterTest, AppendsEachCallAsALineAndAStackIndentedBelowItsException) {
    TempFolder data;
    auto reporter = std::make_shared<DesktopCrashReporter>(data.Path());
    const NativeMethods methods = DesktopCrashReporter::Methods(reporter);
    methods.at("log")({std::string("[Voxel]"), std::string("World Saved in: 12 ms")});
    // The arguments are place, message and stack, but the line shows the message first. The
    // doubled "at" arises because the place already begins with one.
    methods.at("logException")(
        {std::string("at Load()"), std::string("boom"), std::string("at Load()\nat Start()")});
    methods.at("setUserId")({std::string("user-1")});
    methods.at("setString")({std::string("level"), std::string("Castle")});

    const std::vector<std::string> lines = Lines(data / "CrashLog.txt");
    // Endings of the stamped lines, without the time, which varies. Lines starting with four
    // spaces are stack lines, which carry no stamp and are compared whole.
    const std::vector<std::string> expected = {
        " log [Voxel] World Saved in: 12 ms",
        " exception boom at at Load()",
        "    at Load()",
        "    at Start()",
        " user user-1",
        " key level = Castle",
    };
    // The loop indexes both lists with one counter, so unequal sizes must stop the test here.
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const bool stackLine = expected[i].starts_with("    ");
        EXPECT_TRUE(stackLine ? lines[i] == expected[i] : lines[i].ends_with(expected[i]));
        if (!stackLine) {
            // Just the length of the sample time counts: 19 characters, so the "Z" that closes the
            // stamp must be at index 19.
            EXPECT_EQ(lines[i].find("Z "), std::string("2026-12-23T09:00:00").size());
        }
    }
}

}  // namespace
}  // namespace Platform

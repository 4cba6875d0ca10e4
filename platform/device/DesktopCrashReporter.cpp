/*
 * Offers a table of native methods that unpack their arguments and call the reporter's public
 * methods. Those shape their values into a kind and a text and pass them to Write, which adds the
 * time and appends the entry to the file.
 */
#include "platform/device/DesktopCrashReporter.h"

#include <fmt/format.h>

#include <sstream>

#include "platform/device/UtcTimestamp.h"

namespace Platform {

namespace {

using Arguments = const NativeArguments&;

const std::string& Text(Arguments arguments, std::size_t index) {
    return ArgumentAt<std::string>(arguments, index);
}

}  // namespace

DesktopCrashReporter::DesktopCrashReporter(const std::filesystem::path& dataFolder)
    : _file(dataFolder / FileName) {}

NativeMethods DesktopCrashReporter::Methods(std::shared_ptr<DesktopCrashReporter> reporter) {
    // Each lambda shares ownership of the reporter, which therefore outlives the caller's own
    // pointer while the table is in use.
    return {
        {"log",
         [reporter](Arguments arguments) {
             reporter->Log(Text(arguments, 0), Text(arguments, 1));
             return NativeValue{};
         }},
        {"logException",
         [reporter](Arguments arguments) {
             reporter->LogException(Text(arguments, 0), Text(arguments, 1), Text(arguments, 2));
             return NativeValue{};
         }},
        {"setUserId",
         [reporter](Arguments arguments) {
             reporter->SetUserId(Text(arguments, 0));
             return NativeValue{};
         }},
        {"setString",
         [reporter](Arguments arguments) {
             reporter->SetString(Text(arguments, 0), Text(arguments, 1));
             return NativeValue{};
         }},
    };
}

void DesktopCrashReporter::Log(const std::string& tag, const std::string& message) {
    Write("log", tag + " " + message);
}

void DesktopCrashReporter::LogException(const std::string& firstLine, const std::string& message,
                                        const std::string& stack) {
    // The message comes first in the text although it is the second argument: "Foo.Bar" and "Bad
    // index" give "Bad index at Foo.Bar".
    Write("exception", message + " at " + firstLine, stack);
}

void DesktopCrashReporter::SetUserId(const std::string& id) {
    Write("user", id);
}

void DesktopCrashReporter::SetString(const std::string& key, const std::string& value) {
    Write("key", key + " = " + value);
}

void DesktopCrashReporter::Write(std::string_view kind, const std::string& text,
                                 const std::string& detail) {
    // The whole entry is gathered before the single Append, whose lock then keeps a stack together
    // with its exception when several threads report.
    std::string lines =
        fmt::format("{} {} {}\n", UtcTimestamp(std::chrono::system_clock::now()), kind, text);
    std::istringstream detailLines(detail);
    // The stack "A\nB" adds two indented lines; an empty detail adds none.
    for (std::string line; std::getline(detailLines, line);) {
        lines += "    " + line + "\n";
    }
    _file.Append(lines);
}

}  // namespace Platform

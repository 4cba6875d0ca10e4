/*
 * Sends each message to one replaceable sink under a mutex shared by all threads. LogCapture swaps
 * itself in through SetSink and puts the previous sink back when it ends, so nested captures must
 * end in reverse order.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace Platform {

namespace {

LogLevel stderrLevel = LogLevel::Info;

void WriteToStderr(LogLevel level, std::string_view message) {
    if (level < stderrLevel) {
        return;
    }
    if (level == LogLevel::Info) {
        fmt::print(stderr, "{}\n", message);
    } else {
        fmt::print(stderr, "{}: {}\n", LogLevelName(level), message);
    }
}

// The load worker thread logs too; the lock keeps lines whole.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    // Created on first use, so code that logs during static initialisation finds a working sink.
    static Log::Sink sink = WriteToStderr;
    return sink;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    // Held while the sink runs, so a sink must not log or replace the sink itself: the mutex is
    // not recursive.
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(level, message);
    }
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetStderrLevel(LogLevel level) {
    stderrLevel = level;
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object, which therefore must stay where it is.
    _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(_previous));
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int count = 0;
    for (const LogLine& line : _lines) {
        // An empty fragment is found in every text, so Count(level) counts all lines of that
        // level.
        if (line.level == level && line.text.find(fragment) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const LogLine& line : _lines) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace Platform

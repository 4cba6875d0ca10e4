/*
 * Passes log lines, exceptions, the user id and custom keys to the Java crash bridge as string
 * arguments.
 */
#include "services/CrashlyticsPluginAndroid.h"

namespace ZivGames::NativePlugins {

CrashlyticsPluginAndroid::CrashlyticsPluginAndroid()
    : PluginAndroid("CrashlyticsPluginBridgeInterface") {}

void CrashlyticsPluginAndroid::Log(const std::string& tag, const std::string& message) {
    CallStaticMethod("log", {tag, message});
}

void CrashlyticsPluginAndroid::LogException(const std::string& message, const std::string& stack) {
    // Without a line break find returns npos and substr takes the whole stack: "A\nB" gives "A",
    // "A" gives "A", and an empty stack stays empty.
    const std::string firstLine = stack.substr(0, stack.find('\n'));
    CallStaticMethod("logException", {firstLine, message, stack});
}

void CrashlyticsPluginAndroid::SetUserId(const std::string& id) {
    CallStaticMethod("setUserId", {id});
}

void CrashlyticsPluginAndroid::SetString(const std::string& key, const std::string& value) {
    CallStaticMethod("setString", {key, value});
}

}  // namespace ZivGames::NativePlugins

/*
 * Asks the Java bridge to open another app, first replacing empty texts in the extras.
 */
#include "services/ExternalAppOpenerPluginAndroid.h"

namespace ZivGames::NativePlugins {

namespace {

// Works on a copy, so the caller's map is unchanged: {"": "", "a": "1"} becomes {"EmptyKey":
// "EmptyValue", "a": "1"}. The empty key sorts first, so a real "EmptyKey" entry overwrites its
// replacement.
std::map<std::string, std::string> WithoutEmptyTexts(
    const std::map<std::string, std::string>& extras) {
    std::map<std::string, std::string> sent;
    for (const auto& [key, value] : extras) {
        sent.insert_or_assign(key.empty() ? "EmptyKey" : key, value.empty() ? "EmptyValue" : value);
    }
    return sent;
}

}  // namespace

ExternalAppOpenerPluginAndroid::ExternalAppOpenerPluginAndroid()
    : PluginAndroid("ExternalAppOpenerPluginBridgeInterface") {}

void ExternalAppOpenerPluginAndroid::CallExternalApp(
    const std::string& packageId, const std::map<std::string, std::string>& extras,
    PluginCallback success, PluginCallback error) {
    CallAsyncStaticMethod("callExternalApp", std::move(success), std::move(error),
                          {packageId, WithoutEmptyTexts(extras)});
}

}  // namespace ZivGames::NativePlugins

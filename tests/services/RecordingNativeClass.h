#pragma once

#include <string>
#include <vector>

#include "platform/device/NativeClassRegistry.h"
#include "services/PluginAndroid.h"

namespace ZivGames::NativePlugins::Testing {

struct NativeCall {
    std::string method;
    Platform::NativeArguments arguments;
};

// Stands in for a native class of the plugin package while it lives: records every call of
// the given methods and answers each with `result`.
class RecordingNativeClass {
public:
    RecordingNativeClass(const std::string& javaClassName, const std::vector<std::string>& methods,
                         Platform::NativeValue result = {})
        : _fullName(PluginAndroid::JavaPackageName() + "." + javaClassName) {
        Platform::NativeMethods recorded;
        for (const std::string& method : methods) {
            recorded.emplace(method, [this, method, result](const Platform::NativeArguments& args) {
                calls.push_back({method, args});
                return result;
            });
        }
        Platform::NativeClassRegistry::Register(_fullName, std::move(recorded));
    }
    ~RecordingNativeClass() { Platform::NativeClassRegistry::Unregister(_fullName); }
    RecordingNativeClass(const RecordingNativeClass&) = delete;
    RecordingNativeClass& operator=(const RecordingNativeClass&) = delete;

    std::vector<NativeCall> calls;

private:
    std::string _fullName;
};

}  // namespace ZivGames::NativePlugins::Testing

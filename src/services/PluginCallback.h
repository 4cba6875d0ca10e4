#pragma once

#include <functional>
#include <string>

namespace ZivGames::NativePlugins {

// The answer of an asynchronous native call; may be empty, and firing an empty one does nothing.
using PluginCallback = std::function<void(const std::string&)>;

inline void Fire(const PluginCallback& callback, const std::string& argument) {
    if (callback) {
        callback(argument);
    }
}

}  // namespace ZivGames::NativePlugins

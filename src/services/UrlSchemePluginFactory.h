#pragma once

#include <memory>

#include "services/IUrlSchemePlugin.h"

namespace ZivGames::NativePlugins {

class UrlSchemePluginFactory {
public:
    // A new wrapper per use; it holds nothing but its native class.
    static std::unique_ptr<IUrlSchemePlugin> CreateUrlSchemePlugin();
};

}  // namespace ZivGames::NativePlugins

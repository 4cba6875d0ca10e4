#pragma once

#include <memory>

#include "services/IAskForReviewPlugin.h"

namespace ZivGames::NativePlugins {

class AskForReviewPluginFactory {
public:
    // A new wrapper per use; it holds nothing but its native class.
    static std::unique_ptr<IAskForReviewPlugin> CreateAskForReviewPlugin();
};

}  // namespace ZivGames::NativePlugins

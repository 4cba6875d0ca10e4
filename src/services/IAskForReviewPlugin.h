#pragma once

#include <string>

#include "services/PluginCallback.h"

namespace ZivGames::NativePlugins {

// The store review prompt.
class IAskForReviewPlugin {
public:
    virtual ~IAskForReviewPlugin() = default;

    // Success receives the button chosen ("YesButtonSelected", "LaterButtonSelected",
    // "NoButtonSelected").
    virtual void AskForReview(const std::string& title, const std::string& message,
                              const std::string& yesText, const std::string& noText,
                              const std::string& remindLaterText, PluginCallback success,
                              PluginCallback error) = 0;
};

}  // namespace ZivGames::NativePlugins

#pragma once

#include "services/IAskForReviewPlugin.h"
#include "services/PluginAndroid.h"

namespace ZivGames::NativePlugins {

// The store review prompt through "StoreReviewPluginBridgeInterface".
class AskForReviewPluginAndroid : public IAskForReviewPlugin, public PluginAndroid {
public:
    AskForReviewPluginAndroid();

    void AskForReview(const std::string& title, const std::string& message,
                      const std::string& yesText, const std::string& noText,
                      const std::string& remindLaterText, PluginCallback success,
                      PluginCallback error) override;

    // "market://details?id=" and the app's package id, a build setting (TARROWIND_APP_ID).
    static std::string StoreLink();
};

}  // namespace ZivGames::NativePlugins

/*
 * Forwards a review request to the Java bridge named in the constructor, adding the app's store
 * link to the caller's texts.
 */
#include "services/AskForReviewPluginAndroid.h"

namespace ZivGames::NativePlugins {

AskForReviewPluginAndroid::AskForReviewPluginAndroid()
    : PluginAndroid("StoreReviewPluginBridgeInterface") {}

void AskForReviewPluginAndroid::AskForReview(const std::string& title, const std::string& message,
                                             const std::string& yesText, const std::string& noText,
                                             const std::string& remindLaterText,
                                             PluginCallback success, PluginCallback error) {
    // The bridge gets the texts in this order with the link last. Both callbacks are by-value
    // parameters, so they can be moved on.
    CallAsyncStaticMethod("AskForReview", std::move(success), std::move(error),
                          {title, message, yesText, noText, remindLaterText, StoreLink()});
}

std::string AskForReviewPluginAndroid::StoreLink() {
    return std::string("market://details?id=") + TARROWIND_APP_ID;
}

}  // namespace ZivGames::NativePlugins

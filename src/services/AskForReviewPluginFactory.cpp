/*
 * Creates the Android review plugin and passes ownership to the caller through its interface.
 */
#include "services/AskForReviewPluginFactory.h"

#include "services/AskForReviewPluginAndroid.h"

namespace ZivGames::NativePlugins {

std::unique_ptr<IAskForReviewPlugin> AskForReviewPluginFactory::CreateAskForReviewPlugin() {
    return std::make_unique<AskForReviewPluginAndroid>();
}

}  // namespace ZivGames::NativePlugins

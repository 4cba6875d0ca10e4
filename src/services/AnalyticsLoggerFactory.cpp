/*
 * Builds the Android analytics loggers and hands them out as IAnalyticsLogger, so callers own the
 * result without depending on a concrete class.
 */
#include "services/AnalyticsLoggerFactory.h"

#include "services/FasterLoggerAndroid.h"
#include "services/FirebaseLoggerPluginAndroid.h"

namespace ZivGames::NativePlugins {

std::unique_ptr<IAnalyticsLogger> AnalyticsLoggerFactory::CreateFasterLogger() {
    return std::make_unique<FasterLoggerAndroid>();
}

std::unique_ptr<IAnalyticsLogger> AnalyticsLoggerFactory::CreateFirebaseLogger() {
    return std::make_unique<FirebaseLoggerPluginAndroid>();
}

}  // namespace ZivGames::NativePlugins

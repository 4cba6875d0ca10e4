#pragma once

#include <memory>

#include "services/IAnalyticsLogger.h"

namespace ZivGames::NativePlugins {

class AnalyticsLoggerFactory {
public:
    // A new wrapper per use; it holds nothing but its native class.
    static std::unique_ptr<IAnalyticsLogger> CreateFasterLogger();
    static std::unique_ptr<IAnalyticsLogger> CreateFirebaseLogger();
};

}  // namespace ZivGames::NativePlugins

#pragma once

#include <memory>
#include <string>

namespace VoxelEngine {

class IAnalyticsController;
class IPlayGameEvent;

// Makes the session's analytics records; the session finds it among the components of the
// loaded scenes and sends nothing when there is none.
class IAnalyticsFactory {
public:
    virtual ~IAnalyticsFactory() = default;

    virtual std::unique_ptr<IPlayGameEvent> CreatePlayGameEvent(const std::string& name,
                                                                const std::string& level,
                                                                const std::string& origin) = 0;
    virtual std::unique_ptr<IAnalyticsController> CreateAnalyticsController(
        const std::string& levelName) = 0;
};

}  // namespace VoxelEngine

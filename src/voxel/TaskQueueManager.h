#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "voxel/TaskQueue.h"

namespace VoxelEngine {

// The world scene's task queues. Lives with the world scene: a new scene makes a new queue.
class TaskQueueManager : public Platform::Component {
public:
    // The limit of WaterFlood.
    static constexpr unsigned MaxWaterFloodTasks = 5;

    // The live manager, or null.
    static TaskQueueManager* Instance() { return _instance; }

    // The water tasks, started on this component. Exists from creation on.
    TaskQueue& WaterFlood() { return *_waterFlood; }
    // Runs the task through the live manager's WaterFlood; without a manager it is dropped.
    static void RunOnWaterFlood(Platform::Task task);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline TaskQueueManager* _instance = nullptr;

    std::unique_ptr<TaskQueue> _waterFlood;
};

}  // namespace VoxelEngine

/*
 * Registers the latest created manager in a static pointer, through which static callers reach its
 * water queue.
 */
#include "voxel/TaskQueueManager.h"

namespace VoxelEngine {

void TaskQueueManager::OnCreate() {
    _instance = this;
    _waterFlood = std::make_unique<TaskQueue>(
        MaxWaterFloodTasks, [this](Platform::Task task) { return StartTask(std::move(task)); });
}

void TaskQueueManager::OnDestroy() {
    // A newer manager may have registered itself already, and its pointer must stay.
    if (_instance == this) {
        _instance = nullptr;
    }
}

void TaskQueueManager::RunOnWaterFlood(Platform::Task task) {
    if (_instance != nullptr) {
        _instance->WaterFlood().Run(std::move(task));
    }
}

}  // namespace VoxelEngine

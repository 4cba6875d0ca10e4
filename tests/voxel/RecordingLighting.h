/*
 * Stands in for the world's lighting and records the light updates asked of it, in call order,
 * without computing any light. The event list is borrowed and must outlive the object.
 */
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "voxel/IWorldLighting.h"

namespace VoxelEngine {

// Installed while it lives; writes "height 3 4 5 spread 5" and "flood 3 4 5 spread 5" into a
// shared list.
class RecordingLighting : public IWorldLighting {
public:
    explicit RecordingLighting(std::vector<std::string>& events) : _events(events) {
        IWorldLighting::Install(this);
    }
    // Installs null instead of restoring an earlier lighting, so two of these should not overlap.
    ~RecordingLighting() override { IWorldLighting::Install(nullptr); }
    // A copy's destructor would uninstall the lighting while the original was still in use.
    RecordingLighting(const RecordingLighting&) = delete;
    RecordingLighting& operator=(const RecordingLighting&) = delete;

    void UpdateHeightMap(World&, const Vector3i& p, int lightSpread) override {
        _events.push_back(fmt::format("height {} {} {} spread {}", p.x, p.y, p.z, lightSpread));
    }
    void LightningFloodArea(World&, const Vector3i& p, int lightSpread) override {
        _events.push_back(fmt::format("flood {} {} {} spread {}", p.x, p.y, p.z, lightSpread));
    }

private:
    std::vector<std::string>& _events;
};

}  // namespace VoxelEngine

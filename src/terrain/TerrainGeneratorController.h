#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "voxel/Vector3i.h"

namespace VoxelEngine {

class TerrainGenerator;
class World;

// A tool: when it starts, generates a world of the configured size (in chunks) with the
// configured generator and writes it to its save file. It draws no props.
class TerrainGeneratorController : public Platform::Component {
public:
    TerrainGeneratorController();
    ~TerrainGeneratorController() override;

    void SetWorldId(std::string id) { _worldId = std::move(id); }
    void SetWorldSize(const Vector3i& chunks) { _worldSize = chunks; }
    void SetTerrainGenerator(TerrainGenerator* generator);

    // True once the world is written or the run failed.
    bool Done() const { return _done; }
    // Empty after a successful run; else what failed.
    const std::string& Error() const { return _error; }
    // The world being or last generated; null before the start.
    World* GeneratedWorld() const { return _world.get(); }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnStart() override;

private:
    Platform::Task Generate();

    std::string _worldId;
    Vector3i _worldSize;
    Platform::Handle<TerrainGenerator> _terrainGenerator;
    std::unique_ptr<World> _world;
    bool _done = false;
    std::string _error;
};

}  // namespace VoxelEngine

#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/core/Asset.h"

namespace Platform {
class FieldVisitor;
}

namespace VoxelEngine {

class BlockBaseList;

// The description of one catalogue world. Asset references are asset names, empty for none;
// materials and the block selection are asset names too until those asset kinds exist.
class WorldData : public Platform::Asset {
public:
    explicit WorldData(std::string name) : Asset(std::move(name)) {}

    // Names the save file and the analytics of the world.
    const std::string& WorldId() const { return worldId; }
    const glm::vec3& SpawnPosition() const { return _spawnPosition; }
    // Euler angles in degrees.
    const glm::vec3& SpawnOrientation() const { return _spawnOrientation; }
    const glm::vec4& FogColor() const { return fogColor; }
    // The packed world: a binary asset in the world file format.
    const std::string& SerializedWorld() const { return _serializedWorldAsset; }
    const std::string& OpaqueMaterial() const { return _opaqueMaterialAsset; }
    const std::string& TransparentMaterial() const { return _transparentMaterialAsset; }
    const std::string& CutoutMaterial() const { return _cutoutMaterialAsset; }
    // Given to block particles.
    const std::string& ParticleMaterial() const { return _particlesMaterialAsset; }
    const std::string& SkydomeMaterial() const { return _skydomeMaterialAsset; }
    const glm::vec4& WaterColor() const { return _waterColor; }
    const std::string& BlockSelection() const { return _blockSelectionAsset; }
    const std::string& BlockBaseListAsset() const { return _blockBaseListAsset; }
    // The block list, looked up now in the current engine's asset table; null when the
    // reference is empty or names no block list.
    std::shared_ptr<VoxelEngine::BlockBaseList> BlockBaseList() const;
    // Names of NPCsData assets for ordinary and low-end devices.
    const std::string& NPCs() const { return _npcAsset; }
    const std::string& LowEndNPCs() const { return _lowEndnpcAsset; }
    // The low-end list is not consulted.
    bool HasNPCs() const { return !_npcAsset.empty(); }
    // Name of a ParticlesData asset.
    const std::string& Particles() const { return particlesAsset; }
    bool HasParticles() const { return !particlesAsset.empty(); }
    // Name of the template that holds the world's terrain generator; empty for a world that is
    // never generated.
    const std::string& TerrainGeneratorAsset() const { return _terrainGeneratorAsset; }

    void VisitFields(Platform::FieldVisitor& visitor);

private:
    std::string worldId;
    glm::vec3 _spawnPosition{0.0f};
    glm::vec3 _spawnOrientation{0.0f};
    glm::vec4 fogColor{0.0f, 0.682f, 1.0f, 1.0f};
    std::string _serializedWorldAsset;
    std::string _opaqueMaterialAsset;
    std::string _transparentMaterialAsset;
    std::string _cutoutMaterialAsset;
    std::string _particlesMaterialAsset;
    std::string _skydomeMaterialAsset;
    glm::vec4 _waterColor{0.0f};
    std::string _blockSelectionAsset;
    std::string _blockBaseListAsset;
    std::string _npcAsset;
    std::string _lowEndnpcAsset;
    std::string particlesAsset;
    std::string _terrainGeneratorAsset;
};

}  // namespace VoxelEngine

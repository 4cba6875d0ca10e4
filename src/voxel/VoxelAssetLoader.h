#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Platform {
class AssetTable;
}

namespace VoxelEngine {

class BlockBaseList;
class NPCsData;
class ParticlesData;
class WorldData;

// Makes the world model's data assets from JSON text. Fields that refer to other assets
// (templates) hold their names, found in `assets`. Bad data (text that is not JSON, a field of
// the wrong kind, a key that no field reads, a missing asset, an unknown block type) logs what
// is wrong and an error "[Voxel] <kind> \"<name>\" not loaded: <reason>", and gives null.
//
// WorldData: an object of its fields ("worldId", "_spawnPosition": [x, y, z], "fogColor":
//   [r, g, b, a], "_blockBaseListAsset": "BlockBaseList", ...).
// NPCsData: {"_npcs": [template names]}. ParticlesData: {"_particles": [template names]}.
// BlockBaseList: {"_list": [{"_type": "DoorXEast", "_blockBase": {record}}, ...]}, each record
//   inline, named after its type: {"_textureUV": [u, v], "_destroyParticle": "BlockParticle",
//   "_model": "Model_DoorXEast", "_modelFill": [{"x": 0, "y": 1, "z": 0}], ...}.
std::shared_ptr<WorldData> LoadWorldData(std::string name, std::string_view text,
                                         const Platform::AssetTable& assets);
std::shared_ptr<NPCsData> LoadNPCsData(std::string name, std::string_view text,
                                       const Platform::AssetTable& assets);
std::shared_ptr<ParticlesData> LoadParticlesData(std::string name, std::string_view text,
                                                 const Platform::AssetTable& assets);
std::shared_ptr<BlockBaseList> LoadBlockBaseList(std::string name, std::string_view text,
                                                 const Platform::AssetTable& assets);

}  // namespace VoxelEngine

/*
 * Connects the names of four voxel record types to the functions that load them, through
 * RegisterDataRecord.
 */
#include "assets/RegisterAssetDecoders.h"

#include "assets/DataRecordDecoder.h"
#include "voxel/BlockBaseList.h"
#include "voxel/NPCsData.h"
#include "voxel/ParticlesData.h"
#include "voxel/VoxelAssetLoader.h"
#include "voxel/WorldData.h"

namespace ZivGames::AssetBundleSystem {

void RegisterAssetDecoders() {
    // When a loader gives null, the wrapper throws with this type name and the record's name, as
    // in: VoxelEngine.WorldData "Island" is not a valid record (see the log).
    RegisterDataRecord<VoxelEngine::WorldData>("VoxelEngine.WorldData",
                                               &VoxelEngine::LoadWorldData);
    RegisterDataRecord<VoxelEngine::BlockBaseList>("VoxelEngine.BlockBaseList",
                                                   &VoxelEngine::LoadBlockBaseList);
    RegisterDataRecord<VoxelEngine::NPCsData>("VoxelEngine.NPCsData", &VoxelEngine::LoadNPCsData);
    RegisterDataRecord<VoxelEngine::ParticlesData>("VoxelEngine.ParticlesData",
                                                   &VoxelEngine::LoadParticlesData);
}

}  // namespace ZivGames::AssetBundleSystem

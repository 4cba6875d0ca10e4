#pragma once

namespace ZivGames::AssetBundleSystem {

// Makes the game's data records decodable from bundles by their type names:
// VoxelEngine.WorldData, VoxelEngine.BlockBaseList, VoxelEngine.NPCsData and
// VoxelEngine.ParticlesData. Call once at start, before bundles are loaded.
void RegisterAssetDecoders();

}  // namespace ZivGames::AssetBundleSystem

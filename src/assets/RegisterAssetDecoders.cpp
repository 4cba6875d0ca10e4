#include "assets/RegisterAssetDecoders.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/assets/AssetDecoders.h"
#include "voxel/BlockBaseList.h"
#include "voxel/NPCsData.h"
#include "voxel/ParticlesData.h"
#include "voxel/VoxelAssetLoader.h"
#include "voxel/WorldData.h"

namespace ZivGames::AssetBundleSystem {
namespace {

template <class Record>
using Loader = std::shared_ptr<Record> (*)(std::string, std::string_view,
                                           const Platform::AssetTable&);

// The voxel loaders log what is wrong and give null; a bundle wants the failure thrown.
template <class Record>
void Register(const std::string& typeName, Loader<Record> load) {
    Platform::AssetDecoders::RegisterDataType(
        typeName,
        [typeName, load](std::string name, std::string_view json,
                         const Platform::AssetTable& assets) -> std::shared_ptr<Platform::Asset> {
            std::string what = fmt::format("{} \"{}\"", typeName, name);
            if (auto record = load(std::move(name), json, assets)) {
                return record;
            }
            throw std::runtime_error(what + " is not a valid record (see the log)");
        });
}

}  // namespace

void RegisterAssetDecoders() {
    Register<VoxelEngine::WorldData>("VoxelEngine.WorldData", &VoxelEngine::LoadWorldData);
    Register<VoxelEngine::BlockBaseList>("VoxelEngine.BlockBaseList",
                                         &VoxelEngine::LoadBlockBaseList);
    Register<VoxelEngine::NPCsData>("VoxelEngine.NPCsData", &VoxelEngine::LoadNPCsData);
    Register<VoxelEngine::ParticlesData>("VoxelEngine.ParticlesData",
                                         &VoxelEngine::LoadParticlesData);
}

}  // namespace ZivGames::AssetBundleSystem

/*
 * Loads a list of effect templates by name, waits for it, then places a copy of each non-null
 * template under this object's transform.
 */
#include "session/ParticleFactory.h"

#include <memory>

#include "assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "voxel/ParticlesData.h"

namespace VoxelGame {

Platform::Task ParticleFactory::Create(std::string particlesAsset) {
    Platform::Log::Info("[Voxel] Creating Particles");
    std::shared_ptr<VoxelEngine::ParticlesData> data;
    // The callback writes into a local by reference; that local stays alive in the suspended
    // coroutine while the load is awaited.
    Platform::Task load =
        ZivGames::AssetBundleSystem::Resources::LoadAsync<VoxelEngine::ParticlesData>(
            std::move(particlesAsset), [&data](std::shared_ptr<VoxelEngine::ParticlesData> loaded) {
                data = std::move(loaded);
            });
    co_await std::move(load);
    if (!data) {
        co_return;
    }
    for (const std::shared_ptr<Platform::Template>& particle : data->Particle()) {
        if (particle) {
            GetEngine().Instantiate(*particle, &GetTransform());
        }
    }
}

}  // namespace VoxelGame

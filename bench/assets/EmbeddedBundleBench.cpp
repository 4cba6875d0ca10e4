#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "assets/AssetBundleCache.h"
#include "assets/RegisterAssetDecoders.h"
#include "assets/Resources.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Engine.h"
#include "voxel/BlockBaseList.h"
#include "voxel/WorldData.h"

namespace {

using namespace ZivGames::AssetBundleSystem;

constexpr const char* BundleName = "voxelplayerworldembedded_v1";

const std::filesystem::path BundleFile = std::filesystem::path(TARROWIND_BUILD_PACKAGED_DATA) /
                                         "EmbeddedAssetBundles" / "1.3.1" / BundleName;

// Opening the built-in bundle, as the catalogue scene does before it shows, then looking up one
// world's data and block list by name; the bundle is unloaded after each round.
void BM_OpenEmbeddedBundleAndLookUpAWorld(benchmark::State& state) {
    RegisterAssetDecoders();
    Platform::Engine engine;
    for (auto _ : state) {
        AssetBundleCache::CacheAssetBundle(BundleName,
                                           Platform::AssetBundle::LoadFromFile(BundleFile));
        const auto data = Resources::Load<VoxelEngine::WorldData>("IslandWorldData");
        const auto list = data != nullptr ? data->BlockBaseList() : nullptr;
        if (list == nullptr) {
            state.SkipWithError("the island's world data or block list did not load");
            break;
        }
        benchmark::DoNotOptimize(list);
        AssetBundleCache::UnloadAssetBundle(BundleName);
    }
}
BENCHMARK(BM_OpenEmbeddedBundleAndLookUpAWorld)->Unit(benchmark::kMillisecond);

}  // namespace

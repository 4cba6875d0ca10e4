/*
 * Builds the generated world that benchmarks share as their input. The constructor loads the block
 * list, fills the catalogue from it, then generates terrain and props by running engine frames
 * until each task ends. Fixed seeds make the input repeatable from run to run.
 */
#include "DefaultBenchWorld.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "terrain/SquareBlockTerrainGenerator.h"
#include "voxel/BlockTypes.h"
#include "voxel/VoxelAssetLoader.h"

namespace VoxelEngine {

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadContent(const std::string& path) {
    std::ifstream file(std::string(TARROWIND_CONTENT_DIR) + "/" + path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Empty templates for the particle and model names of the block list.
std::shared_ptr<Platform::Asset> AnyTemplate(std::string_view name, const std::type_info& kind) {
    if (kind != typeid(Platform::Template)) {
        return nullptr;
    }
    return std::make_shared<Platform::Template>(std::string(name),
                                                nlohmann::json{{"name", std::string(name)}});
}

}  // namespace

DefaultBenchWorld::DefaultBenchWorld() {
    Platform::LogCapture quiet;
    // Added before the block list loads, so that the names in it can be resolved during loading.
    _engine.Assets().AddSource(AnyTemplate);
    _blockList = LoadBlockBaseList(
        "BlockBaseList", ReadContent("worlds/default/BlockBaseList.json"), _engine.Assets());
    auto& catalogue = _engine.CreateObject("catalogue").AddComponent<BlockTypes>();
    // Without a block list the catalogue stays unfilled, but the world is still generated.
    if (_blockList != nullptr) {
        catalogue.CreateBlockBaseList(*_blockList);
    }
    auto& generator = _engine.CreateObject("generator").AddComponent<SquareBlockTerrainGenerator>();
    generator.SetSeed("Tarrowind");
    generator.SetDirtHeight(12);
    Platform::Random::SetSeed(1);  // the trees
    Run(generator, generator.CreateWorldFromSeed(_world));
    // Runs only once the terrain task has ended, since Run blocks until then.
    Run(generator, generator.DrawProps(_world));
}

void DefaultBenchWorld::Run(Platform::Component& owner, Platform::Task task) {
    Platform::TaskHandle handle = owner.StartTask(std::move(task));
    while (handle.IsRunning()) {
        // The task advances only while frames run, so this loop drives it to its end.
        _engine.RunFrame(1.0f / 60);
    }
}

}  // namespace VoxelEngine

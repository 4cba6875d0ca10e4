/*
 * Opens built-in asset bundles and fetches the block list from one of them. The steps are linked
 * through shared state, not through return values: the loader is discarded when its function ends,
 * and the engine's lookup then finds the asset by name. Decoders and component kinds are
 * registered first, so they are known by the time the list is looked up.
 */
#include "DefaultBlockList.h"

#include <fmt/format.h>

#include <string>

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleManager.h"
#include "assets/AssetBundleSetupResolverFactory.h"
#include "assets/FileAssetBundleLoader.h"
#include "assets/InvalidAssetBundleException.h"
#include "assets/RegisterAssetDecoders.h"
#include "common/CommonComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/RenderComponents.h"
#include "render/ModelComponents.h"
#include "voxel/BlockBaseList.h"

namespace Tarrowind {

namespace {

using namespace ZivGames::AssetBundleSystem;

constexpr const char* BuiltinBundleName = "voxelplayerworldembedded_v1";

// What the block list's templates are made of.
void RegisterTemplateComponents(Platform::ComponentRegistry& registry) {
    Platform::RegisterRenderComponents(registry);
    Platform::RegisterAnimComponents(registry);
    VoxelEngine::RegisterModelComponents(registry);
    VoxelEngine::Utils::RegisterCommonComponents(registry);
}

}  // namespace

void OpenBuiltinBundle(const std::string& name) {
    // A bundle that is already cached is not loaded again, so several callers may ask for the same
    // one.
    if (AssetBundleCache::IsAssetBundleCached(name)) {
        return;
    }
    // The set-up's log lines are for the game, not for a tool's output.
    const Platform::LogCapture quiet;
    const std::string version =
        AssetBundleSetupResolverFactory::CreateAssetBundleSetupResolver()->GetAssetBundleVersion();
    FileAssetBundleLoader loader(name, AssetBundleManager::EmbeddedAssetBundleBasePath(version));
    try {
        loader.Start();
    } catch (const InvalidAssetBundleException& e) {
        // Rethrown as ContentError, so callers have one type to catch for unusable content.
        throw ContentError(e.what());
    }
    // A null bundle after a start that did not throw is reported as a missing file; damage takes
    // the exception path above.
    if (loader.GetAssetBundle() == nullptr) {
        throw ContentError(
            fmt::format("the built-in bundle {} is missing (build the target "
                        "tarrowind_content, or install the game)",
                        loader.FilePath().string()));
    }
}

std::shared_ptr<VoxelEngine::BlockBaseList> LoadDefaultBlockList(Platform::Engine& engine) {
    RegisterAssetDecoders();
    RegisterTemplateComponents(engine.Registry());
    OpenBuiltinBundle(BuiltinBundleName);
    auto list = engine.Assets().Find<VoxelEngine::BlockBaseList>("BlockBaseList");
    // An opened bundle does not prove that the list is in it, hence a second check with its own
    // message.
    if (list == nullptr) {
        throw ContentError(
            fmt::format("the built-in bundle {} has no usable block list", BuiltinBundleName));
    }
    return list;
}

}  // namespace Tarrowind

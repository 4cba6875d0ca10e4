#include "assets/SceneLoadRequest.h"

#include "assets/AssetNotFoundException.h"
#include "platform/core/Engine.h"

namespace ZivGames::AssetBundleSystem {

// The platform builds a scene's objects at once, so the load is done when it returns.
SceneLoadRequest::SceneLoadRequest(std::string sceneName, bool isAdditive)
    : _sceneName(std::move(sceneName)) {
    const auto mode =
        isAdditive ? Platform::LoadSceneMode::Additive : Platform::LoadSceneMode::Single;
    try {
        Platform::Engine::Current().Scenes().LoadScene(_sceneName, mode);
    } catch (const Platform::AssetNotFound& missing) {
        throw AssetNotFoundException(missing.what());
    }
    _isDone = true;
}

}  // namespace ZivGames::AssetBundleSystem

/*
 * Loads a scene in two stages, first the bundles listed for it and then the scene itself, and
 * gives memory back around scene changes. A load runs as a coroutine that shares an Outcome with
 * the CheckedTask given to the caller; bundle errors are stored there. If the scene had bundles,
 * the handles of the scenes loaded at that moment are recorded, and a per-frame check waits for
 * one of them to disappear. The scene loader pointer is static, so it can be installed before or
 * after an instance exists: ConnectSceneLoader runs from both InstallSceneLoader and OnCreate.
 */
#include "assets/SceneManagerHelper.h"

#include <malloc.h>

#include <stdexcept>

#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleManager.h"
#include "assets/ISceneLoader.h"
#include "assets/SceneLoadRequest.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace ZivGames::AssetBundleSystem {

SceneManagerHelper::SceneManagerHelper()
    : _sceneEmbeddedDependencies{{"VoxelPlayerWorldSelector", {"voxelplayerworldembedded_v1"}}} {}

void SceneManagerHelper::InstallSceneLoader(ISceneLoader* sceneLoader) {
    _sceneLoader = sceneLoader;
    if (HasInstance()) {
        Instance()->ConnectSceneLoader();
    }
}

CheckedTask SceneManagerHelper::LoadAssetBundleDependencies(std::string sceneName,
                                                            bool isAdditive) {
    auto outcome = std::make_shared<CheckedTask::Outcome>();
    return CheckedTask(LoadDependencies(std::move(sceneName), isAdditive, outcome), outcome);
}

Platform::Task SceneManagerHelper::LoadDependencies(std::string sceneName, bool isAdditive,
                                                    std::shared_ptr<CheckedTask::Outcome> outcome) {
    // Taken before the first wait, because this alone cannot tell after a wait whether the
    // component still exists.
    const Platform::Handle<SceneManagerHelper> self(this);
    const std::vector<std::string> dependencies = GetEmbeddedDependencies(sceneName);
    Platform::Log::Info("Dependencies count: {}", dependencies.size());
    if (dependencies.empty()) {
        Platform::Log::Info("{} No Asset Bundles available for {}", LogTag(), sceneName);
    }
    for (const std::string& bundle : dependencies) {
        std::exception_ptr error;
        // The try covers the call as well as the wait, since LoadLocalAssetBundle throws at once
        // when there is no manager.
        try {
            co_await LoadLocalAssetBundle(bundle, true);
        } catch (...) {
            error = std::current_exception();
        }
        if (error) {
            outcome->Fail(error);
            co_return;
        }
        if (!self) {  // the helper went while the bundle loaded on another component
            co_return;
        }
    }
    // Recorded before the scene load, so that the set holds the scenes that the load may replace.
    if (!dependencies.empty()) {
        SetupUnload();
    }
    co_await LoadScene(std::move(sceneName), isAdditive, outcome);
}

// The game's scene loader takes over once installed.
Platform::Task SceneManagerHelper::LoadScene(std::string sceneName, bool isAdditive,
                                             std::shared_ptr<CheckedTask::Outcome> outcome) {
    if (_sceneLoader != nullptr) {
        co_await _sceneLoader->LoadSubSceneAsync(std::move(sceneName), true, isAdditive, {});
        co_return;
    }
    std::unique_ptr<SceneLoadRequest> request;
    std::exception_ptr error;
    try {
        request = std::make_unique<SceneLoadRequest>(std::move(sceneName), isAdditive);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        outcome->Fail(error);
        co_return;
    }
    // The request's constructor has already finished the load, so MoveNext is false on the first
    // call and no frame is waited.
    while (request->MoveNext()) {
        co_await Platform::WaitOneFrame();
    }
}

// Returns a copy, so the list that LoadDependencies walks does not depend on the helper outliving
// its waits.
std::vector<std::string> SceneManagerHelper::GetEmbeddedDependencies(
    const std::string& sceneName) const {
    const auto found = _sceneEmbeddedDependencies.find(sceneName);
    return found == _sceneEmbeddedDependencies.end() ? std::vector<std::string>() : found->second;
}

CheckedTask SceneManagerHelper::LoadLocalAssetBundle(std::string assetBundleName, bool isEmbedded) {
    AssetBundleManager* manager = AssetBundleManager::Instance();
    if (manager == nullptr) {
        throw std::logic_error(LogTag() + "No AssetBundleManager to load " + assetBundleName);
    }
    return manager->LoadLocalAssetBundle(std::move(assetBundleName), isEmbedded);
}

// A second call before an unload replaces the recorded handles with those of the scenes loaded
// now; there is only one hook at a time.
void SceneManagerHelper::SetupUnload() {
    _unloadHookInstalled = true;
    _scenesAtHook.clear();
    for (const Platform::Scene* scene : GetEngine().Scenes().LoadedScenes()) {
        _scenesAtHook.insert(scene->handle);
    }
}

// Without a manager the cache is emptied directly. Memory is released last, because only heap that
// the bundles have already freed can go back to the system.
void SceneManagerHelper::Cleanup() {
    if (AssetBundleManager* manager = AssetBundleManager::Instance()) {
        manager->UnloadAllAssetBundles();
    } else {
        AssetBundleCache::UnloadAll();
    }
    ReleaseUnusedMemory();
}

void SceneManagerHelper::OnCreate() {
    ConnectSceneLoader();
}

// The platform announces no scene unloads: the hook compares the loaded scenes once a frame.
void SceneManagerHelper::OnLateUpdate() {
    if (_unloadHookInstalled && SceneWasUnloaded()) {
        // One unload uses up the hook; the next release needs another SetupUnload call.
        _unloadHookInstalled = false;
        _scenesAtHook.clear();
        ReleaseUnusedMemory();
    }
}

void SceneManagerHelper::OnDestroy() {
    // Only the current instance clears the callback, so a helper destroyed after another has taken
    // its place leaves the other's connection alone.
    if (_sceneLoader != nullptr && Instance() == this) {
        _sceneLoader->SetOnZivGamesContextFinished({});
    }
}

void SceneManagerHelper::ConnectSceneLoader() {
    if (_sceneLoader == nullptr) {
        return;
    }
    // Captures a handle and not the bare pointer, because the loader can keep the callback longer
    // than the helper lives; the call then does nothing.
    _sceneLoader->SetOnZivGamesContextFinished([self = Platform::Handle<SceneManagerHelper>(this)] {
        if (self) {
            self->Cleanup();
        }
    });
}

// True when a recorded scene is gone; newly loaded ones do not count. With {1, 2} recorded, {2, 3}
// loaded gives true because 1 is missing, while {1, 2, 3} gives false. An empty record gives
// false.
bool SceneManagerHelper::SceneWasUnloaded() const {
    std::set<int> loaded;
    for (const Platform::Scene* scene : GetEngine().Scenes().LoadedScenes()) {
        loaded.insert(scene->handle);
    }
    return std::any_of(_scenesAtHook.begin(), _scenesAtHook.end(),
                       [&](int handle) { return !loaded.contains(handle); });
}

// Assets are shared and go with their last user; what is left is to hand the heap that they
// freed back to the system.
void SceneManagerHelper::ReleaseUnusedMemory() {
    ::malloc_trim(0);
}

}  // namespace ZivGames::AssetBundleSystem

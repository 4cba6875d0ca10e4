#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "assets/CheckedTask.h"
#include "platform/core/SingleInstance.h"

namespace ZivGames::AssetBundleSystem {

class ISceneLoader;

// Loads the built-in bundles a scene depends on before the scene, and frees memory when
// scenes change and when the game's context finishes.
class SceneManagerHelper : public Platform::SingleInstance<SceneManagerHelper> {
public:
    SceneManagerHelper();

    // The game's scene loader, or null to remove it. While none is installed, scenes load
    // straight through the platform's scene manager, without transition or history.
    static void InstallSceneLoader(ISceneLoader* sceneLoader);

    // Loads the scene's built-in bundles in order, then the scene. A bundle that fails to load
    // ends the task with its error (thrown in the awaiting task when awaited), and the scene
    // is not loaded.
    CheckedTask LoadAssetBundleDependencies(std::string sceneName, bool isAdditive);
    // The scene's bundle list; empty for a scene without one.
    std::vector<std::string> GetEmbeddedDependencies(const std::string& sceneName) const;
    // The manager's LoadLocalAssetBundle without callbacks.
    CheckedTask LoadLocalAssetBundle(std::string assetBundleName, bool isEmbedded);

    // At the next scene unload, once: releases unused memory.
    void SetupUnload();
    bool IsUnloadHookInstalled() const { return _unloadHookInstalled; }
    // Unloads every bundle and releases unused memory.
    void Cleanup();

protected:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    Platform::Task LoadDependencies(std::string sceneName, bool isAdditive,
                                    std::shared_ptr<CheckedTask::Outcome> outcome);
    Platform::Task LoadScene(std::string sceneName, bool isAdditive,
                             std::shared_ptr<CheckedTask::Outcome> outcome);
    void ConnectSceneLoader();
    bool SceneWasUnloaded() const;
    static void ReleaseUnusedMemory();

    std::map<std::string, std::vector<std::string>, std::less<>> _sceneEmbeddedDependencies;
    bool _unloadHookInstalled = false;
    std::set<int> _scenesAtHook;  // handles of the scenes loaded when the hook was installed

    static inline ISceneLoader* _sceneLoader = nullptr;
};

}  // namespace ZivGames::AssetBundleSystem

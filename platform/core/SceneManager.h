#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Engine;
class SceneData;

enum class LoadSceneMode { Single, Additive };

struct Scene {
    std::string name;
    int handle = 0;
    bool isLoaded = true;
};

// The loaded scenes. One of them is active (new objects go there); the scene named
// "DontDestroyOnLoad" holds the objects that survive single scene loads.
class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    Scene& ActiveScene() const { return *_active; }
    void SetActiveScene(Scene& scene) { _active = &scene; }
    Scene& PersistentScene() const { return *_persistent; }
    Scene* GetSceneByName(std::string_view name) const;
    // Loaded scenes in load order, without the persistent one.
    std::vector<Scene*> LoadedScenes() const;

    // Builds the scene's objects now. Single mode unloads every other scene first, makes the
    // new one active and restarts the time since the scene loaded.
    Scene& LoadScene(const SceneData& data, LoadSceneMode mode = LoadSceneMode::Single);
    // Looks the scene data up by name in the engine's asset table; throws AssetNotFound.
    Scene& LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects at the end of the frame.
    void UnloadScene(Scene& scene);

private:
    friend class Engine;
    Scene& AddScene(std::string name);
    // Forgets unloaded scenes that no object is in any more.
    void CollectUnloaded();

    Engine& _engine;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _active;
    Scene* _persistent;
    int _nextHandle = 1;
};

}  // namespace Platform

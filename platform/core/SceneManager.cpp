/*
 * Keeps the list of scenes and builds or tears down their objects through the engine. Unloading
 * only marks a scene and asks the engine to destroy its root objects; the Scene record stays until
 * CollectUnloaded finds no object in it, because objects point at it. Unloading the active scene
 * makes another loaded one or a new empty one active.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/TemplateBuilder.h"

namespace Platform {

SceneManager::SceneManager(Engine& engine) : _engine(engine) {
    _persistent = &AddScene("DontDestroyOnLoad");
    _active = &AddScene("Untitled");
}

SceneManager::~SceneManager() = default;

Scene& SceneManager::AddScene(std::string name) {
    // Held by pointer, so the Scene addresses handed out stay valid as the list grows.
    _scenes.push_back(std::make_unique<Scene>(Scene{std::move(name), _nextHandle++, true}));
    return *_scenes.back();
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : _scenes) {
        if (scene->isLoaded && scene->name == name && scene.get() != _persistent) {
            return scene.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : _scenes) {
        if (scene->isLoaded && scene.get() != _persistent) {
            loaded.push_back(scene.get());
        }
    }
    return loaded;
}

Scene& SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return LoadScene(*_engine.Assets().Get<SceneData>(name), mode);
}

Scene& SceneManager::LoadScene(const SceneData& data, LoadSceneMode mode) {
    // Listed before the new scene is added, so that it is not unloaded with the old ones.
    const std::vector<Scene*> replaced =
        mode == LoadSceneMode::Single ? LoadedScenes() : std::vector<Scene*>();
    Scene& scene = AddScene(data.Name());
    Scene* previous = _active;
    // Active before the old scenes go, so UnloadScene does not pick or create a substitute.
    _active = &scene;
    for (Scene* old : replaced) {
        UnloadScene(*old);
    }
    {
        ConstructionScope scope(_engine);
        TemplateBuilder builder(_engine, "scene \"" + data.Name() + "\"");
        for (const nlohmann::json& object : data.Objects()) {
            builder.Build(object, nullptr);
        }
        builder.ReadFields();
    }
    if (mode == LoadSceneMode::Single) {
        _engine._time.timeSinceSceneLoad = 0;
    } else if (previous->isLoaded) {
        // An additive load only borrows the active role; if the previous scene was unloaded
        // meanwhile, the new one keeps it.
        _active = previous;
    }
    return scene;
}

void SceneManager::UnloadScene(Scene& scene) {
    if (&scene == _persistent || !scene.isLoaded) {
        return;
    }
    // Cleared first, so a repeated call returns at once and LoadedScenes below leaves this scene
    // out.
    scene.isLoaded = false;
    for (const auto& object : _engine._objects) {
        if (&object->GetScene() == &scene && object->GetTransform().Parent() == nullptr) {
            _engine.Destroy(*object);
        }
    }
    if (_active == &scene) {
        std::vector<Scene*> loaded = LoadedScenes();
        _active = loaded.empty() ? &AddScene("Untitled") : loaded.front();
    }
}

void SceneManager::CollectUnloaded() {
    std::erase_if(_scenes, [this](const auto& scene) {
        if (scene->isLoaded) {
            return false;
        }
        return std::none_of(_engine._objects.begin(), _engine._objects.end(),
                            [&](const auto& object) { return &object->GetScene() == scene.get(); });
    });
}

}  // namespace Platform

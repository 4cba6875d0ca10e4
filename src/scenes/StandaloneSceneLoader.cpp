/*
 * Starts one scene load on its own object, which is first kept alive across scene changes because
 * the load runs as this component's task.
 */
#include "scenes/StandaloneSceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldVisitor.h"

namespace ZivGames::SceneManagement {

void StandaloneSceneLoader::OnStart() {
    GetEngine().DontDestroyOnLoad(Object());
    // The name is passed by value, so SetSceneToLoad has no effect once this has run.
    StartTask(LoadWithDependencies(_sceneToLoad));
}

void StandaloneSceneLoader::VisitFields(Platform::FieldVisitor& visitor) {
    SceneLoader::VisitFields(visitor);
    visitor.Field("_sceneToLoad", _sceneToLoad);
}

}  // namespace ZivGames::SceneManagement

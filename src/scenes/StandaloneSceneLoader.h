#pragma once

#include <string>

#include "scenes/SceneLoader.h"

namespace ZivGames::SceneManagement {

// The scene loader of a bootstrap scene: once started it opens its configured scene together
// with that scene's built-in bundles.
class StandaloneSceneLoader : public SceneLoader {
public:
    const std::string& SceneToLoad() const { return _sceneToLoad; }
    void SetSceneToLoad(std::string scene) { _sceneToLoad = std::move(scene); }

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnStart() override;

private:
    std::string _sceneToLoad;
};

}  // namespace ZivGames::SceneManagement

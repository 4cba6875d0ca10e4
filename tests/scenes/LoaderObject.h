#pragma once

#include "assets/SceneManagerHelper.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "scenes/SceneLoader.h"
#include "scenes/StandaloneSceneLoader.h"
#include "scenes/TransitionController.h"

namespace ZivGames::SceneManagement::Testing {

// The app's persistent loader object: SceneLoader (or a StandaloneSceneLoader),
// SceneManagerHelper and the TransitionController with its canvas and image, idle and hidden.
struct LoaderObject {
    explicit LoaderObject(Platform::Engine& engine, bool standalone = false) {
        Platform::SceneObject& root = engine.CreateObject("SceneLoader");
        Platform::SceneObject& canvasObject =
            engine.CreateObject("Transition", &root.GetTransform());
        canvas = &canvasObject.AddComponent<Platform::Ui::Canvas>();
        image = &canvasObject.AddComponent<Platform::Ui::Image>();
        image->SetColor({1, 1, 1, 0});
        canvasObject.SetActive(false);
        transition = &root.AddComponent<TransitionController>();
        transition->SetUp(*image, *canvas, {});
        root.AddComponent<AssetBundleSystem::SceneManagerHelper>();
        loader = standalone ? &root.AddComponent<StandaloneSceneLoader>()
                            : &root.AddComponent<SceneLoader>();
        loader->SetTransitionController(transition);
    }

    Platform::Ui::Canvas* canvas = nullptr;
    Platform::Ui::Image* image = nullptr;
    TransitionController* transition = nullptr;
    SceneLoader* loader = nullptr;
};

// Frames until no change runs and one more; false if one still runs after 100 frames.
inline bool RunUntilSettled(Platform::Engine& engine, const SceneLoader& loader,
                            const TransitionController& transition, float frame) {
    for (int i = 0; i < 100; ++i) {
        engine.RunFrame(frame);
        if (!loader.IsInSceneTransition() &&
            transition.CurrentState() == TransitionController::State::Idle) {
            engine.RunFrame(frame);
            return true;
        }
    }
    return false;
}

}  // namespace ZivGames::SceneManagement::Testing

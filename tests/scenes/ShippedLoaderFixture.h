#pragma once

#include <gtest/gtest.h>

#include "platform/core/Template.h"
#include "platform/input/Keyboard.h"
#include "scenes/LoaderObject.h"
#include "session/WorldSceneFixture.h"

namespace ZivGames::SceneManagement::Testing {

// The world scene's fixture with the shipped loader object made as the game makes it at launch:
// the scene loader, its transition and the back key, driven at 30 frames a second.
class ShippedLoaderFixture : public VoxelGame::WorldSceneFixture {
protected:
    static constexpr float Frame = 1.0f / 30;

    ShippedLoaderFixture() {
        const auto shipped = engine.Assets().Find<Platform::Template>("SceneLoader");
        if (shipped == nullptr) {
            ADD_FAILURE() << "no SceneLoader template in the built bundles";
            return;
        }
        Platform::SceneObject& root = engine.Instantiate(*shipped);
        loader = root.GetComponent<SceneLoader>();
        transition = root.GetComponent<TransitionController>();
    }

    bool Settle() { return RunUntilSettled(engine, *loader, *transition, Frame); }

    void PressBack() {
        keyboard.Press(Platform::KeyCode::Escape);
        engine.RunFrame(Frame);
        keyboard.Release(Platform::KeyCode::Escape);
        engine.RunFrame(Frame);
    }

    SceneLoader* loader = nullptr;
    TransitionController* transition = nullptr;
    Platform::Keyboard keyboard{engine.Time()};
};

}  // namespace ZivGames::SceneManagement::Testing

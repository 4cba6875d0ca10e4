/*
 * Starts the background music on the start screen and turns a click of the play button into a
 * request to the scene loader for the next scene. A missing audio manager is passed over silently,
 * a missing button or loader is logged.
 */
#include "catalogue/GameStartSceneController.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "scenes/SceneLoader.h"
#include "services/AudioManager.h"

namespace Tarrowind::Scenes::GameStartScene {

void GameStartSceneController::OnStart() {
    Platform::Log::Info("[GameStartScene] Start screen shown");
    if (auto* audio = ZivGames::Audio::AudioManager::Instance()) {
        audio->PlayBackgroundMusic();
    }
    if (_playGameButton == nullptr) {
        Platform::Log::Error("[GameStartScene] {} has no play button", Object().Name());
        return;
    }
    // The handler captures a handle instead of this: if the controller is destroyed before a click
    // arrives, the handle tests false and nothing happens.
    _playGameButton->AddClickHandler([self = Platform::Handle<GameStartSceneController>(this)] {
        if (self) {
            self->LoadNextScene();
        }
    });
}

void GameStartSceneController::LoadNextScene() {
    if (auto* loader = ZivGames::SceneManagement::SceneLoader::Instance()) {
        loader->LoadScene(NextScene);
    } else {
        Platform::Log::Error("[GameStartScene] No SceneLoader to open {}", NextScene);
    }
}

void GameStartSceneController::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_playGameButton", _playGameButton);
}

}  // namespace Tarrowind::Scenes::GameStartScene

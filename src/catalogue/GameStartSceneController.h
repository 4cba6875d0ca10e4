#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Platform::Ui {
class Button;
}

namespace Tarrowind::Scenes::GameStartScene {

// The start scene: the background music, and the play button that opens the catalogue.
class GameStartSceneController : public Platform::Component {
public:
    static constexpr const char* NextScene = "VoxelPlayerWorldSelector";

    // The catalogue with its built-in bundle, through the scene loader.
    void LoadNextScene();

    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnStart() override;

private:
    Platform::Handle<Platform::Ui::Button> _playGameButton;
};

}  // namespace Tarrowind::Scenes::GameStartScene

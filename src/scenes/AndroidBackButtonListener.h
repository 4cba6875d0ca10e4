#pragma once

#include <string>
#include <vector>

#include "platform/core/SingleInstance.h"

namespace Ziv::Android {

// A scene in which the back key steps back to the previous scene.
struct BackButtonAvailableInSceneData {
    std::string sceneName;
    bool enabled = true;

    void VisitFields(Platform::FieldVisitor& visitor);
};

// Turns each release of the system back key (Escape, or the mouse's back button) into an
// AndroidBackButtonClickedMessage; then an open modal window (a BackKeyTakers member) takes it,
// else, in a scene of the table, the scene loader goes back one scene.
class AndroidBackButtonListener : public Platform::SingleInstance<AndroidBackButtonListener> {
public:
    void OnBackButtonCLicked();
    void UnlockBackButton() { _backButtonLock = false; }
    bool BackButtonLocked() const { return _backButtonLock; }

    void SetScenes(std::vector<BackButtonAvailableInSceneData> scenes) {
        this->scenes = std::move(scenes);
    }
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnUpdate() override;

private:
    // The active scene's entry, or null.
    const BackButtonAvailableInSceneData* ActiveSceneEntry() const;

    std::vector<BackButtonAvailableInSceneData> scenes;
    bool _backButtonLock = false;
};

}  // namespace Ziv::Android

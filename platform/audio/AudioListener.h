#pragma once

#include "platform/core/Component.h"

namespace Platform {

// Hears for the scene from its object, usually the camera. The listener enabled last hears:
// the backend's listener follows its position and orientation. With none enabled, nothing is
// heard.
class AudioListener : public Component {
protected:
    void OnEnable() override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    void Place();
};

}  // namespace Platform

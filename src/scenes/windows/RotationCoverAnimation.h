#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace Platform {
class Tween;
}

namespace ZivGames {

// The animation of the rotation cover: while its flag "Enabled" is set the cover fades in
// over the fade time, through the canvas group on its object; cleared, it fades out.
class RotationCoverAnimation : public Platform::Component {
public:
    void SetEnabledFlag(bool enabled);
    bool EnabledFlag() const { return _enabledFlag; }

    void VisitFields(Platform::FieldVisitor& visitor) override;

private:
    bool _enabledFlag = false;
    float _fadeTime = 0.2f;
    Platform::Handle<Platform::Tween> _fade;
};

}  // namespace ZivGames

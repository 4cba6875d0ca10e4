#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace Platform {

// Plays animation clips on the transforms below its object, one clip at a time or two while a
// cross-fade blends them. Advanced by game time in its frame update; every advance applies the
// pose. A clip that does not loop holds its last pose when it reaches its end and stops.
class ClipPlayer : public Component {
public:
    // A clip under the name the player knows it by.
    struct NamedClip {
        std::string name;
        std::shared_ptr<AnimationClip> clip;

        void VisitFields(FieldVisitor& visitor);
    };

    // Replaces a clip of the same name.
    void AddClip(std::string name, std::shared_ptr<AnimationClip> clip);
    // Null for an unknown name.
    const AnimationClip* GetClip(std::string_view name) const;
    const std::vector<NamedClip>& Clips() const { return _clips; }

    // Plays the clip from its beginning and ends any fade; the clip that is playing already
    // keeps its time. False, with a warning, for an unknown name.
    bool Play(std::string_view name);
    // Stops playing and ends any fade; the pose stays, the time goes back to the beginning.
    void Stop();
    // Starts the clip from its beginning and blends linearly from the pose of the moment (the
    // clip that was playing goes on advancing) to it over `seconds`. Seconds <= 0 play at once.
    bool CrossFade(std::string_view name, float seconds);

    bool IsPlaying() const { return _playing; }
    // The clip is the current one or the one fading out, and playing.
    bool IsPlaying(std::string_view name) const;
    // The name of the current clip; empty before the first Play.
    const std::string& CurrentClip() const { return _current.name; }
    // The current clip's time over its length: 0 at the start, 1 at the end; a looping clip
    // wraps back to 0. 0 without a clip.
    float NormalizedTime() const;
    void SetNormalizedTime(float normalizedTime);
    // The current clip's share of the pose: rises from 0 to 1 over a cross-fade, else 1.
    float FadeWeight() const;

    // Factor on game time for the clips' advance: 0 holds the pose where it is.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    // Applies the pose of the current time to the transforms now.
    void Sample();

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnUpdate() override;

private:
    struct PlayState {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float time = 0;
    };
    // A channel's value when a fade began, for the side of the blend that does not animate it.
    struct FadeStart {
        std::string path;
        AnimationClip::Property property;
        float value;
    };

    const NamedClip* Find(std::string_view name) const;
    const NamedClip* FindOrWarn(std::string_view name) const;
    void Advance(float seconds);
    void CaptureFadeStart();
    float FadeStartValue(const std::string& path, AnimationClip::Property property) const;
    Transform* Resolve(const std::string& path) const;

    std::vector<NamedClip> _clips;
    PlayState _current;
    PlayState _previous;  // fading out; no clip when the fade began from a still pose
    bool _playing = false;
    bool _fading = false;
    float _speed = 1;
    float _fadeElapsed = 0;
    float _fadeDuration = 0;
    std::vector<FadeStart> _fadeStart;
};

}  // namespace Platform

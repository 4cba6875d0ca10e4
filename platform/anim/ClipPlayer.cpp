/*
 * Advances clips and writes their sampled curves to transforms. Each frame update steps the
 * current clip, and during a fade the previous one too, then samples both and applies the blended
 * pose. A fade also relies on channel values captured when it began, which stand in for whichever
 * clip lacks a channel. Play and Stop drop that fade state, and Advance drops it once the fade has
 * run its time. Poses are gathered in a list shared by all players, so sampling belongs on the
 * main thread.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <glm/vec3.hpp>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Platform {

namespace {

using Property = AnimationClip::Property;

// Properties come in groups of three, x, y, z: RotationY is 4, so its axis is 4 % 3 = 1 and its
// part 4 / 3 = 1, Rotation. Both functions depend on the enum's order.
int Axis(Property property) {
    return static_cast<int>(property) % 3;
}

// In the order of the groups in AnimationClip::Property, since PartOf casts to it.
enum class Part { Position, Rotation, Scale };

Part PartOf(Property property) {
    return static_cast<Part>(static_cast<int>(property) / 3);
}

float ReadChannel(const Transform& transform, Property property) {
    switch (PartOf(property)) {
        case Part::Position:
            return transform.LocalPosition()[Axis(property)];
        case Part::Rotation:
            return EulerAngles(transform.LocalRotation())[Axis(property)];
        default:
            return transform.LocalScale()[Axis(property)];
    }
}

// Gathers the channel values of one sample per transform, then writes each transform once;
// a rotation is rebuilt from Euler angles only when one of its angles is animated.
class PoseWriter {
public:
    // Empties what the last sample left; clearing a vector keeps its capacity. A second writer
    // made while this one is in use would wipe its poses.
    PoseWriter() : _poses(Poses()) { _poses.clear(); }

    void Set(Transform& transform, Property property, float value) {
        Pose& pose = PoseOf(transform);
        const int axis = Axis(property);
        switch (PartOf(property)) {
            case Part::Position:
                pose.position[axis] = value;
                break;
            case Part::Rotation:
                pose.euler[axis] = value;
                // Position and scale can be written back unchanged, but a rotation would go
                // through Euler angles and back, so it is marked when it really is animated.
                pose.rotated = true;
                break;
            case Part::Scale:
                pose.scale[axis] = value;
                break;
        }
    }

    void Apply() const {
        for (const Pose& pose : _poses) {
            pose.transform->SetLocalPosition(pose.position);
            pose.transform->SetLocalScale(pose.scale);
            if (pose.rotated) {
                pose.transform->SetLocalRotation(EulerRotation(pose.euler));
            }
        }
    }

private:
    struct Pose {
        Transform* transform;
        glm::vec3 position;
        glm::vec3 euler;
        glm::vec3 scale;
        bool rotated = false;
    };

    // Finds the transform's pose or starts one from its present local values, so channels that no
    // curve sets keep what they had. The reference holds only until the next pose is added, as the
    // list may then move.
    Pose& PoseOf(Transform& transform) {
        for (Pose& pose : _poses) {
            if (pose.transform == &transform) {
                return pose;
            }
        }
        return _poses.emplace_back(Pose{&transform, transform.LocalPosition(),
                                        EulerAngles(transform.LocalRotation()),
                                        transform.LocalScale()});
    }

    // One list for every sample, so that sampling allocates nothing once it has grown.
    // Main thread only, one writer at a time.
    static std::vector<Pose>& Poses() {
        static std::vector<Pose> poses;
        return poses;
    }

    std::vector<Pose>& _poses;
};

const AnimationClip::Binding* FindBinding(const AnimationClip* clip, const std::string& path,
                                          Property property) {
    if (clip == nullptr) {
        return nullptr;
    }
    for (const AnimationClip::Binding& binding : clip->Bindings()) {
        if (binding.property == property && binding.path == path) {
            return &binding;
        }
    }
    return nullptr;
}

// Moves a clip's time on. A loop of 2 seconds at 1.9 stepped by 0.3 wraps to 0.2; a clip that does
// not loop, or has no length, stops at its end.
void Step(float& time, const AnimationClip& clip, float seconds) {
    if (clip.Loop() && clip.Length() > 0) {
        time = std::fmod(time + seconds, clip.Length());
    } else {
        time = std::min(time + seconds, clip.Length());
    }
}

}  // namespace

void ClipPlayer::NamedClip::VisitFields(FieldVisitor& visitor) {
    visitor.Field("name", name);
    visitor.Field("clip", clip);
}

void ClipPlayer::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_clips", _clips);
}

void ClipPlayer::AddClip(std::string name, std::shared_ptr<AnimationClip> clip) {
    for (NamedClip& named : _clips) {
        if (named.name == name) {
            // A clip that is already playing is not swapped: the play state holds its own pointer
            // until the clip is started again.
            named.clip = std::move(clip);
            return;
        }
    }
    _clips.push_back({std::move(name), std::move(clip)});
}

const AnimationClip* ClipPlayer::GetClip(std::string_view name) const {
    const NamedClip* named = Find(name);
    return named != nullptr ? named->clip.get() : nullptr;
}

// An entry whose clip is null counts as missing, so callers can use the clip of the result without
// a check.
const ClipPlayer::NamedClip* ClipPlayer::Find(std::string_view name) const {
    for (const NamedClip& named : _clips) {
        if (named.name == name && named.clip != nullptr) {
            return &named;
        }
    }
    return nullptr;
}

const ClipPlayer::NamedClip* ClipPlayer::FindOrWarn(std::string_view name) const {
    const NamedClip* named = Find(name);
    if (named == nullptr) {
        Log::Warning("[ClipPlayer] \"{}\" has no clip \"{}\"", Object().Name(), name);
    }
    return named;
}

bool ClipPlayer::Play(std::string_view name) {
    const NamedClip* named = FindOrWarn(name);
    if (named == nullptr) {
        return false;
    }
    _fading = false;
    _previous = {};
    _fadeStart.clear();
    // The time is kept only while playing. After Stop, or after a clip has run out, the same name
    // starts from 0 again.
    if (!(_playing && _current.name == name)) {
        _current = {named->name, named->clip, 0};
    }
    _playing = true;
    return true;
}

// Leaves the current clip in place, so Sample can still apply its first pose after a stop.
void ClipPlayer::Stop() {
    _playing = false;
    _fading = false;
    _previous = {};
    _fadeStart.clear();
    _current.time = 0;
}

bool ClipPlayer::CrossFade(std::string_view name, float seconds) {
    const NamedClip* named = FindOrWarn(name);
    if (named == nullptr) {
        return false;
    }
    // Handing over to Play also keeps the fade duration above 0, which FadeWeight divides by.
    if (seconds <= 0) {
        return Play(name);
    }
    // Already the current clip: it goes on, and so does a fade towards it that is under way.
    if (_playing && _current.name == name) {
        return true;
    }
    // A clip still fading out from an earlier fade is dropped here; its effect on the pose
    // survives in the captured values alone. When nothing is playing, the previous state stays
    // empty and the blend starts from the still pose.
    _previous = _playing ? _current : PlayState{};
    _current = {named->name, named->clip, 0};
    _playing = true;
    _fading = true;
    _fadeElapsed = 0;
    _fadeDuration = seconds;
    // Needs both states set, as it walks the bindings of both clips, and must run before the next
    // sample changes the transforms.
    CaptureFadeStart();
    return true;
}

// Records the present value of each channel either clip animates, skipping paths that lead to no
// transform. A channel in both clips is stored twice with the same value, which is harmless
// because the lookup takes the first.
void ClipPlayer::CaptureFadeStart() {
    _fadeStart.clear();
    for (const PlayState* state : {&_previous, &_current}) {
        if (state->clip == nullptr) {
            continue;
        }
        for (const AnimationClip::Binding& binding : state->clip->Bindings()) {
            if (const Transform* transform = Resolve(binding.path)) {
                _fadeStart.push_back(
                    {binding.path, binding.property, ReadChannel(*transform, binding.property)});
            }
        }
    }
}

float ClipPlayer::FadeStartValue(const std::string& path, Property property) const {
    for (const FadeStart& start : _fadeStart) {
        if (start.property == property && start.path == path) {
            return start.value;
        }
    }
    // Reached when the path led to no transform at the time the fade began.
    return 0;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return _playing && (_current.name == name || (_fading && _previous.name == name));
}

float ClipPlayer::NormalizedTime() const {
    if (_current.clip == nullptr || _current.clip->Length() <= 0) {
        return 0;
    }
    return _current.time / _current.clip->Length();
}

// Moves the time without touching the transforms; the pose follows with the next sample.
void ClipPlayer::SetNormalizedTime(float normalizedTime) {
    if (_current.clip != nullptr) {
        _current.time = normalizedTime * _current.clip->Length();
    }
}

float ClipPlayer::FadeWeight() const {
    if (!_fading) {
        return 1;
    }
    return std::min(_fadeElapsed / _fadeDuration, 1.0f);
}

// An empty path means the player's own object. Paths are looked up anew on each call, so children
// may come and go while a clip plays.
Transform* ClipPlayer::Resolve(const std::string& path) const {
    return path.empty() ? &GetTransform() : GetTransform().Find(path);
}

// Applies the pose in two passes. The first covers the current clip's channels, blended during a
// fade from the previous clip or the captured value. The second covers channels that only the
// previous clip has, which move towards their captured value.
void ClipPlayer::Sample() {
    const AnimationClip* current = _current.clip.get();
    const AnimationClip* previous = _previous.clip.get();
    if (current == nullptr) {
        return;
    }
    const float weight = FadeWeight();
    PoseWriter pose;
    for (const AnimationClip::Binding& binding : current->Bindings()) {
        Transform* transform = Resolve(binding.path);
        if (transform == nullptr) {
            continue;
        }
        float value = binding.curve.Evaluate(_current.time);
        if (_fading) {
            const AnimationClip::Binding* from =
                FindBinding(previous, binding.path, binding.property);
            const float start = from != nullptr ? from->curve.Evaluate(_previous.time)
                                                : FadeStartValue(binding.path, binding.property);
            // With start 10, value 20 and weight 0.25 the channel gets 12.5.
            value = start + (value - start) * weight;
        }
        pose.Set(*transform, binding.property, value);
    }
    if (_fading && previous != nullptr) {
        for (const AnimationClip::Binding& binding : previous->Bindings()) {
            Transform* transform = Resolve(binding.path);
            // Channels the current clip animates were blended in the first pass; setting them
            // again would overwrite that result.
            if (transform == nullptr || FindBinding(current, binding.path, binding.property)) {
                continue;
            }
            const float from = binding.curve.Evaluate(_previous.time);
            const float to = FadeStartValue(binding.path, binding.property);
            pose.Set(*transform, binding.property, from + (to - from) * weight);
        }
    }
    // Writing waits until both passes are done, so each transform is written once.
    pose.Apply();
}

void ClipPlayer::OnUpdate() {
    Advance(Time().deltaTime * _speed);
}

void ClipPlayer::Advance(float seconds) {
    if (!_playing || _current.clip == nullptr) {
        return;
    }
    Step(_current.time, *_current.clip, seconds);
    if (_fading) {
        if (_previous.clip != nullptr) {
            Step(_previous.time, *_previous.clip, seconds);
        }
        // The fade runs on the same scaled time as the clips, so a speed of 0 freezes it as well.
        _fadeElapsed += seconds;
    }
    // Sampled before the fade is closed, so its last frame is blended with weight 1 and lands on
    // the current clip's pose.
    Sample();
    if (_fading && _fadeElapsed >= _fadeDuration) {
        _fading = false;
        _previous = {};
        _fadeStart.clear();
    }
    // Stopping waits for the fade: a short clip that ends in the middle of it holds its last pose
    // until the blend is complete.
    if (!_fading && !_current.clip->Loop() && _current.time >= _current.clip->Length()) {
        _playing = false;
    }
}

}  // namespace Platform

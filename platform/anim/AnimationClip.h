#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Curve.h"
#include "platform/core/Asset.h"

namespace Platform {

class FieldVisitor;

class AnimationClipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keyframed motion of the transforms below a clip player: one curve per animated component of
// a local position, rotation (Euler degrees) or scale, each for a child named by its path.
class AnimationClip : public Asset {
public:
    enum class Property {
        PositionX,
        PositionY,
        PositionZ,
        RotationX,
        RotationY,
        RotationZ,
        ScaleX,
        ScaleY,
        ScaleZ
    };

    struct Binding {
        // Names separated by '/' below the player's object; empty for the object itself.
        std::string path;
        Property property = Property::PositionX;
        Curve curve;
    };

    AnimationClip(std::string name, float length, bool loop, std::vector<Binding> bindings);

    // {"length": seconds, "loop": false, "curves": [{"path": "Door/Hinge", "property":
    // "rotation.y", "keys": [{"time", "value", "inTangent", "outTangent"}, ...]}, ...]}.
    // Without "length" the clip ends at its last key. Throws AnimationClipError for text that
    // is not JSON, not an object, or names an unknown property.
    static std::shared_ptr<AnimationClip> Parse(std::string name, std::string_view json);

    // "position.x" ... "rotation.z" ... "scale.z".
    static std::optional<Property> PropertyFromName(std::string_view name);

    // Seconds.
    float Length() const { return _length; }
    bool Loop() const { return _loop; }
    const std::vector<Binding>& Bindings() const { return _bindings; }

private:
    float _length;
    bool _loop;
    std::vector<Binding> _bindings;
};

}  // namespace Platform

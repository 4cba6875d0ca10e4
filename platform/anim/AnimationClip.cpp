/*
 * Builds animation clips from JSON text. The text is parsed, read through the field visitor into
 * plain records, and turned into bindings whose property names have become enum values. Failures
 * found here are thrown as AnimationClipError with the clip's name in the message.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "platform/core/AssetTable.h"
#include "platform/core/JsonFieldReader.h"

namespace Platform {

namespace {

// The order must match AnimationClip::Property, because a name's index is cast straight to the
// enum.
constexpr std::array<std::string_view, 9> PropertyNames = {"position.x", "position.y", "position.z",
                                                           "rotation.x", "rotation.y", "rotation.z",
                                                           "scale.x",    "scale.y",    "scale.z"};

struct BindingRecord {
    std::string path;
    std::string property;
    Curve curve;

    void VisitFields(FieldVisitor& visitor) {
        visitor.Field("path", path);
        visitor.Field("property", property);
        // The curve reads from the same visitor, so "keys" sits beside "path" and "property" and
        // not in an object of its own.
        curve.VisitFields(visitor);
    }
};

struct ClipRecord {
    std::optional<float> length;
    bool loop = false;
    std::vector<BindingRecord> curves;

    void VisitFields(FieldVisitor& visitor) {
        // A negative value stands for an absent length, so a negative length in the text also
        // falls back to the last key.
        float seconds = -1;
        visitor.Field("length", seconds);
        if (seconds >= 0) {
            length = seconds;
        }
        visitor.Field("loop", loop);
        visitor.Field("curves", curves);
    }
};

// Looks at the last key of each curve, which is its latest since curves keep their keys sorted.
// Gives 0 when no curve has keys.
float LastKeyTime(const std::vector<AnimationClip::Binding>& bindings) {
    float last = 0;
    for (const AnimationClip::Binding& binding : bindings) {
        if (!binding.curve.Keys().empty()) {
            last = std::max(last, binding.curve.Keys().back().time);
        }
    }
    return last;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop,
                             std::vector<Binding> bindings)
    : Asset(std::move(name)), _length(length), _loop(loop), _bindings(std::move(bindings)) {}

std::optional<AnimationClip::Property> AnimationClip::PropertyFromName(std::string_view name) {
    const auto found = std::find(PropertyNames.begin(), PropertyNames.end(), name);
    if (found == PropertyNames.end()) {
        return std::nullopt;
    }
    // "rotation.y" is found at index 4, which is Property::RotationY.
    return static_cast<Property>(found - PropertyNames.begin());
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string name, std::string_view json) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw AnimationClipError("clip \"" + name + "\" is not valid JSON: " + e.what());
    }
    if (!root.is_object()) {
        throw AnimationClipError("clip \"" + name + "\" must be a JSON object");
    }
    ClipRecord record;
    {
        // A clip's records hold no asset references, so an empty table and a resolver that finds
        // nothing are enough.
        const AssetTable noAssets;
        JsonFieldReader reader(
            root, noAssets, [](std::string_view) { return nullptr; }, "clip \"" + name + "\"");
        record.VisitFields(reader);
    }
    std::vector<Binding> bindings;
    for (BindingRecord& curve : record.curves) {
        const std::optional<Property> property = PropertyFromName(curve.property);
        if (!property) {
            throw AnimationClipError("clip \"" + name + "\" animates an unknown property \"" +
                                     curve.property + "\"");
        }
        bindings.push_back({std::move(curve.path), *property, std::move(curve.curve)});
    }
    // Must be worked out before the bindings are moved into the clip below.
    const float length = record.length.value_or(LastKeyTime(bindings));
    return std::make_shared<AnimationClip>(std::move(name), length, record.loop,
                                           std::move(bindings));
}

}  // namespace Platform

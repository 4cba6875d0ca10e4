/*
 * Evaluates keyframed curves. Keys are sorted on construction and after each field visit, and
 * evaluation relies on that order to find the segment around a time by binary search. The segment
 * is then interpolated as a cubic from the values and slopes of its two keys.
 */
#include "platform/anim/Curve.h"

#include <algorithm>

#include "platform/core/FieldVisitor.h"

namespace Platform {

namespace {

// The cubic through a (slope outTangent) and b (slope inTangent) at time t within the segment.
float Hermite(const Curve::Key& a, const Curve::Key& b, float time) {
    const float length = b.time - a.time;
    const float s = (time - a.time) / length;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Slopes are per unit of time while s runs from 0 to 1, so they are scaled by the segment's
    // length. From value 0 at time 0 to value 4 at time 2 with flat tangents, time 1 gives 2.
    return h00 * a.value + h10 * length * a.outTangent + h01 * b.value + h11 * length * b.inTangent;
}

}  // namespace

void Curve::Key::VisitFields(FieldVisitor& visitor) {
    visitor.Field("time", time);
    visitor.Field("value", value);
    visitor.Field("inTangent", inTangent);
    visitor.Field("outTangent", outTangent);
}

Curve::Curve(std::vector<Key> keys) : _keys(std::move(keys)) {
    SortKeys();
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) {
        return 0;
    }
    if (time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    // Time lies strictly between the first and last key here, so there is a key on both sides.
    // Among keys of equal time the last one starts the segment, which keeps its length above 0.
    auto after = std::upper_bound(_keys.begin(), _keys.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    return Hermite(*(after - 1), *after, time);
}

void Curve::VisitFields(FieldVisitor& visitor) {
    visitor.Field("keys", _keys);
    // The visitor may have filled the list in any order.
    SortKeys();
}

void Curve::SortKeys() {
    // Stable, so keys of equal time keep their given order and can form a step.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The end is left out: a count of 4 samples 0, 0.25, 0.5 and 0.75.
void Curve::EvaluateSteps(int count, std::vector<float>& values) const {
    values.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        values[static_cast<std::size_t>(i)] =
            Evaluate(static_cast<float>(i) / static_cast<float>(count));
    }
}

}  // namespace Platform

#pragma once

#include <vector>

namespace Platform {

class FieldVisitor;

// A keyframed curve: cubic Hermite segments between keys sorted by time, constant before the
// first key and after the last. The segment from key a to key b leaves a with a.outTangent and
// reaches b with b.inTangent (slopes in value per unit of time).
class Curve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;

        void VisitFields(FieldVisitor& visitor);
    };

    Curve() = default;
    // Keys in any order; they are sorted by time.
    explicit Curve(std::vector<Key> keys);

    // 0 without keys.
    float Evaluate(float time) const;
    // values[i] = Evaluate(i / count) for i in 0..count - 1, in float.
    void EvaluateSteps(int count, std::vector<float>& values) const;

    const std::vector<Key>& Keys() const { return _keys; }

    // The keys as a list of records "time", "value", "inTangent", "outTangent" under "keys".
    void VisitFields(FieldVisitor& visitor);

private:
    void SortKeys();

    std::vector<Key> _keys;
};

}  // namespace Platform

#pragma once

namespace Platform {

class Collider;

// Implemented by components that want to know what enters and leaves a trigger collider on
// their object, or which triggers their object's collider enters and leaves. Called after a
// physics step; a collider that is disabled or destroyed while inside leaves without a call.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;

    // `other` is the collider on the far side of the pair.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace Platform

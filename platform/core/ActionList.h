#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"

namespace Platform {

class FieldVisitor;
class SceneObject;

// A component that runs actions named in scene data, such as a button's press handler.
class IActionReceiver {
public:
    virtual ~IActionReceiver() = default;
    // False when the component has no action of that name.
    virtual bool RunAction(std::string_view action) = 0;
};

// One call of a list: an action on the components of a target object.
struct ActionCall {
    Handle<SceneObject> target;
    std::string action;

    void VisitFields(FieldVisitor& visitor);
};

// Calls set in scene data and run together, in order. Each runs on the first component of its
// target that knows the action; a call no component answers, or whose target is gone, logs a
// warning and is skipped.
class ActionList {
public:
    void Add(SceneObject& target, std::string action);
    bool Empty() const { return _calls.empty(); }
    void Invoke() const;

    void VisitFields(FieldVisitor& visitor);

private:
    std::vector<ActionCall> _calls;
};

}  // namespace Platform

/*
 * Stores pairs of target and action name and runs them in order on request. Invoke resolves each
 * target handle at that moment, then offers the action to the target's receivers until one accepts
 * it. A failed call does not stop the ones after it.
 */
#include "platform/core/ActionList.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Platform {

namespace {

bool Run(const SceneObject& target, std::string_view action) {
    for (IActionReceiver* receiver : target.GetComponents<IActionReceiver>()) {
        // The first receiver to return true ends the search, so later ones never see the action.
        if (receiver->RunAction(action)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void ActionCall::VisitFields(FieldVisitor& visitor) {
    visitor.Field("target", target);
    visitor.Field("action", action);
}

void ActionList::Add(SceneObject& target, std::string action) {
    _calls.push_back({&target, std::move(action)});
}

void ActionList::Invoke() const {
    for (const ActionCall& call : _calls) {
        const SceneObject* target = call.target.Get();
        if (target == nullptr) {
            Log::Warning("Action {} has no target", call.action);
        } else if (!Run(*target, call.action)) {
            Log::Warning("No component of {} runs the action {}", target->Name(), call.action);
        }
    }
}

void ActionList::VisitFields(FieldVisitor& visitor) {
    visitor.Field("calls", _calls);
}

}  // namespace Platform

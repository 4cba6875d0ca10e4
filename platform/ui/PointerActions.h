#pragma once

#include "platform/core/ActionList.h"
#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace Platform::Ui {

// Runs the actions scene data binds to a press and to the release of that press, for controls
// that act while held, such as a rise button.
class PointerActions : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    ActionList& OnPointerDownActions() { return _onPointerDown; }
    ActionList& OnPointerUpActions() { return _onPointerUp; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void VisitFields(FieldVisitor& visitor) override;

private:
    ActionList _onPointerDown;
    ActionList _onPointerUp;
};

}  // namespace Platform::Ui

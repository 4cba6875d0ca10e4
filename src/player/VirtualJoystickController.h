#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"

namespace VoxelEngine {

// The movement stick: a knob dragged inside its frame, written to the axes "Horizontal" and
// "Vertical" (each -1..1). The knob sits on a screen-space canvas, so its rest position on the
// screen comes from its rectangle.
class VirtualJoystickController : public Platform::Component,
                                  public Platform::Ui::IPointerDownHandler,
                                  public Platform::Ui::IDragHandler,
                                  public Platform::Ui::IPointerUpHandler {
public:
    static constexpr const char* HorizontalAxis = "Horizontal";
    static constexpr const char* VerticalAxis = "Vertical";

    Platform::Event<glm::vec2> Moved;
    Platform::Event<> Dropped;

    // Places the knob at the offset in pixels, limited to the stick's reach (its knob's half
    // width on the screen), and writes the axes.
    void Move(glm::vec2 offset);

    void OnPointerDown(const Platform::Ui::PointerEventData& event) override;
    void OnDrag(const Platform::Ui::PointerEventData& event) override;
    void OnPointerUp(const Platform::Ui::PointerEventData& event) override;
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Platform::Ui::RectTransform* Knob() const;

    Platform::Handle<Platform::Ui::Image> _image;
    float _maxRadius = 1.0f;
    float _radius = 0.0f;
    glm::vec2 _screenPosition{0.0f};
    float _pixelsPerUnit = 1.0f;  // of the canvas, as the last press found it
};

}  // namespace VoxelEngine

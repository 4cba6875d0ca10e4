#pragma once

#include "platform/core/Component.h"

namespace Platform::Ui {

// The input receiver of a root canvas: the canvas takes pointers only while this component,
// on the canvas's own object, is enabled.
class CanvasRaycaster : public Component {};

}  // namespace Platform::Ui

/*
 * Keeps the padding of each edge apart, for placing the first child, and sums it per axis, for the
 * room that a layout takes from its rectangle.
 */
#pragma once

#include "platform/core/FieldVisitor.h"

namespace Platform::Ui {

// Padding inside a rectangle, in whole canvas units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }

    void VisitFields(FieldVisitor& visitor) {
        visitor.Field("left", left);
        visitor.Field("right", right);
        visitor.Field("top", top);
        visitor.Field("bottom", bottom);
    }
};

}  // namespace Platform::Ui

/*
 * Hands the alpha threshold to the image once, on creation.
 */
#include "player/SetupImageAlphaTest.h"

#include "platform/core/FieldVisitor.h"

namespace VoxelEngine {

void SetupImageAlphaTest::OnCreate() {
    // Without an image nothing is set, and later changes to _alphaThreshold do not reach the
    // image.
    if (Platform::Ui::Image* image = _image.Get()) {
        image->SetAlphaHitTestMinimumThreshold(_alphaThreshold);
    }
}

void SetupImageAlphaTest::VisitFields(Platform::FieldVisitor& visitor) {
    visitor.Field("_image", _image);
    visitor.Field("_alphaThreshold", _alphaThreshold);
}

}  // namespace VoxelEngine

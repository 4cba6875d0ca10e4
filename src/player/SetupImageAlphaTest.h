#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"

namespace VoxelEngine {

// Lets touches on the nearly transparent pixels of a button image pass to what lies behind.
class SetupImageAlphaTest : public Platform::Component {
public:
    void VisitFields(Platform::FieldVisitor& visitor) override;

protected:
    void OnCreate() override;

private:
    Platform::Handle<Platform::Ui::Image> _image;
    float _alphaThreshold = 0.1f;
};

}  // namespace VoxelEngine

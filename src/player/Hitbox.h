#pragma once

#include "platform/ui/Graphic.h"

namespace VoxelEngine {

// An interface graphic that draws nothing but takes touches on its rectangle: the invisible
// surfaces such as the touch area.
class Hitbox : public Platform::Ui::Graphic {
public:
    void AppendQuads(Platform::Ui::UiDrawList&, float) override {}
};

}  // namespace VoxelEngine

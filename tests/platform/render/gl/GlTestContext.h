#pragma once

#include <memory>

#include "platform/render/gl/EglContext.h"

namespace Platform::GL {

// The one off-screen context of the test process, made on first use with Mesa held to
// OpenGL 3.3 and its shader cache in the build folder.
EglContext& TestContext();

}  // namespace Platform::GL

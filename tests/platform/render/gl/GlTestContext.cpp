/*
 * Makes one EGL context on the first call and makes it current again on each call.
 */
#include "GlTestContext.h"

#include <cstdlib>
#include <filesystem>

namespace Platform::GL {

EglContext& TestContext() {
    static std::unique_ptr<EglContext> context = [] {
        const auto cache = std::filesystem::temp_directory_path() / "tarrowind-test-shaders";
        // Set before the context is constructed, because Mesa reads its environment while starting
        // up.
        setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 1);
        setenv("MESA_SHADER_CACHE_DIR", cache.c_str(), 1);
        setenv("EGL_PLATFORM", "surfaceless", 1);
        return std::make_unique<EglContext>();
    }();
    context->MakeCurrent();
    return *context;
}

}  // namespace Platform::GL

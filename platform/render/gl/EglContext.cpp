/*
 * Opens a windowless OpenGL 3.3 core context through EGL and makes it current on the calling
 * thread. The constructor goes through display, API, config and context in that order, and each
 * failed step ends in an exception. The destructor undoes this in reverse.
 */
#include "platform/render/gl/EglContext.h"

#include <dlfcn.h>
#include <epoxy/egl.h>
#include <fmt/format.h>
#include <link.h>

#include <stdexcept>
#include <string_view>

namespace Platform::GL {
namespace {

// Does not return, so the constructor's steps can rely on the ones before them. eglGetError
// reports on the latest EGL call, so no other EGL call may come between the failure and this one.
void Fail(const char* step) {
    throw std::runtime_error(fmt::format("OpenGL context: {} failed (EGL error {:#x})", step,
                                         static_cast<unsigned>(eglGetError())));
}

// Mesa's driver stays loaded for the process, so that leak checkers can still read the
// stacks of what it keeps until exit.
void PinDriver() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view path = info->dlpi_name;
            if (path.ends_with("_dri.so")) {
                // NOLOAD finds the library only if it is already loaded, and NODELETE marks it to
                // stay mapped. The returned handle is not needed, as the mark outlives it.
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            }
            // Zero tells dl_iterate_phdr to go on to the next library.
            return 0;
        },
        nullptr);
}

}  // namespace

EglContext::EglContext() {
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        Fail("eglInitialize");
    }
    _display = display;
    // EGL creates OpenGL ES contexts unless told otherwise, so this has to come before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        Fail("eglBindAPI");
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count)) {
        Fail("eglChooseConfig");
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    // eglChooseConfig can succeed with no match. The count decides then, and the context is made
    // without a config.
    _context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT,
                                contextAttributes);
    if (_context == EGL_NO_CONTEXT) {
        Fail("eglCreateContext");
    }
    MakeCurrent();
    // Comes last because the driver must already be loaded for the search to find it.
    PinDriver();
}

EglContext::~EglContext() {
    // Released first, since EGL puts off destroying a context that is still current.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
    eglTerminate(_display);
}

void EglContext::MakeCurrent() {
    if (!eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context)) {
        Fail("eglMakeCurrent");
    }
}

}  // namespace Platform::GL

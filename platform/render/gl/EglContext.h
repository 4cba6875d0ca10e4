#pragma once

namespace Platform::GL {

// An OpenGL 3.3 core context without a window, through surfaceless EGL; it has no default
// framebuffer, so drawing goes into a FrameTarget. Throws std::runtime_error when EGL or the
// driver cannot give one.
class EglContext {
public:
    EglContext();
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    void MakeCurrent();

private:
    void* _display = nullptr;
    void* _context = nullptr;
};

}  // namespace Platform::GL

/*
 * Creates an OpenGL ES context on Mesa's surfaceless platform and makes it current without any EGL
 * surface, so drawing has to go to a framebuffer object.
 */
#include "engine/render/gl/headless_context.h"

#include <EGL/eglext.h>

#include <stdexcept>

namespace engine::gl {

HeadlessContext::HeadlessContext()
    : display_(eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)) {
    constexpr EGLint kVersion[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    // A failure at any step leaves `context_` at its empty initial value, so one test below covers
    // them all.
    if (display_ != EGL_NO_DISPLAY && eglInitialize(display_, nullptr, nullptr) && eglBindAPI(EGL_OPENGL_ES_API)) {
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, kVersion);
    }
    if (context_ == EGL_NO_CONTEXT) {
        throw std::runtime_error(
            "OpenGL ES 3.0 is not available without a display; install libegl-mesa0 and libgl1-mesa-dri");
    }
    MakeCurrent();
}

// The display is shared by the whole process, so it stays initialised.
HeadlessContext::~HeadlessContext() {
    // EGL puts off destroying a context while it is current, so it is released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

void HeadlessContext::MakeCurrent() const {
    if (eglGetCurrentContext() != context_) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    }
}

}  // namespace engine::gl

#pragma once

#include <EGL/egl.h>

namespace engine::gl {

/// An OpenGL ES 3.0 context that needs no display. It is current on its thread from the start.
class HeadlessContext {
public:
    /// Throws `std::runtime_error` when the machine has no driver for it.
    HeadlessContext();
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    void MakeCurrent() const;

private:
    EGLDisplay display_;
    EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace engine::gl

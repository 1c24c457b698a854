#pragma once

#include <GLES3/gl3.h>

namespace engine::gl {

/// Somewhere to draw. Framebuffer 0 is the window.
struct Surface {
    void Bind() const;
    /// Copies the picture, stretching it when the sizes differ. A multisampled surface cannot be stretched.
    void CopyTo(const Surface& other) const;

    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
};

/// Owns a surface with colour, depth and stencil. Without multisampling its colour is a texture.
class Target {
public:
    Target(int width, int height, int samples = 0);
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    const Surface& AsSurface() const { return surface_; }
    GLuint ColorTexture() const { return colorTexture_; }

private:
    Surface surface_;
    GLuint colorTexture_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint depthBuffer_ = 0;
};

}  // namespace engine::gl

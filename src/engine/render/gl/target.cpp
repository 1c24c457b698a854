/*
 * Makes, binds, copies and frees the framebuffers that the renderer draws into. A `Target` builds
 * its attachments through the two helpers, which work on whichever framebuffer is bound, so its
 * constructor binds the new one first. That binding is still in place when the constructor
 * returns, and `CopyTo` changes the bindings as well, so call `Surface::Bind` before drawing.
 */
#include "engine/render/gl/target.h"

namespace engine::gl {
namespace {

// A sample count of 0 gives plain storage, so one path serves both kinds of target.
GLuint AttachBuffer(GLenum attachment, GLenum format, const Surface& surface, int samples) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, surface.width, surface.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

// Clamping keeps linear filtering from mixing in the opposite edge.
GLuint AttachTexture(const Surface& surface) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, surface.width, surface.height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return texture;
}

}  // namespace

void Surface::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

void Surface::CopyTo(const Surface& other) const {
    // Equal sizes take GL_NEAREST, which copies pixels unchanged; it also resolves a multisampled
    // source.
    const bool stretched = width != other.width || height != other.height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, other.width, other.height, GL_COLOR_BUFFER_BIT,
                      stretched ? GL_LINEAR : GL_NEAREST);
}

Target::Target(int width, int height, int samples) : surface_{.width = width, .height = height} {
    glGenFramebuffers(1, &surface_.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, surface_.framebuffer);
    if (samples > 0) {
        colorBuffer_ = AttachBuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, surface_, samples);
    } else {
        colorTexture_ = AttachTexture(surface_);
    }
    // Takes the same `samples` as the colour, since mixed counts make a framebuffer incomplete.
    depthBuffer_ = AttachBuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, surface_, samples);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Names that were not made are still 0, which the delete calls ignore.
Target::~Target() {
    glDeleteFramebuffers(1, &surface_.framebuffer);
    glDeleteTextures(1, &colorTexture_);
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthBuffer_);
}

}  // namespace engine::gl

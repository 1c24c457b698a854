#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/gl/painter.h"

#include <map>
#include <string>
#include <tuple>

namespace engine {

/// Draws the current application's cameras and overlay. It only reads the scene. A GL context must be current for as
/// long as it is used, and when it is destroyed.
class Renderer {
public:
    /// Also tells the `Screen` the name of the graphics device.
    Renderer();

    /// One whole frame: the cameras with a target texture, the others, then the overlay.
    void Draw(const gl::Surface& output);
    /// The camera must have a target texture.
    const gl::Surface& DrawToTexture(const Camera& camera);

private:
    /// By way of scratch surfaces when the picture is to be multisampled or smaller than its destination. A deferred
    /// copy waits for `CopyPending`, so that the rasteriser need not finish the picture at once.
    void DrawIndirectly(const Camera& camera, const gl::Surface& destination, float scale, int samples, bool deferCopy);
    void CopyPending();
    void DrawCamera(const Camera& camera, const gl::Surface& surface);
    /// Paints what `overlay_` has gathered.
    void DrawOverlay(const gl::Surface& surface);
    void Collect(DrawList& list, const Camera* camera, Vec2 size);
    const gl::Surface& Scratch(int width, int height, int samples);

    struct ScratchTarget {
        std::unique_ptr<gl::Target> target;
        bool used = false;
    };

    struct Copy {
        const gl::Surface* from;
        const gl::Surface* to;
    };

    gl::Painter painter_;
    DrawList list_;
    DrawList overlay_;
    std::vector<Copy> pendingCopies_;
    std::map<std::tuple<int, int, int>, ScratchTarget> scratch_;
};

}  // namespace engine

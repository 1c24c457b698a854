#pragma once

#include "engine/render/texture.h"

#include <filesystem>
#include <memory>

namespace engine {

class Camera;

/// Draws the running application with no window or display, at its screen size: for tests and tools.
///
///     OffscreenRenderer renderer;
///     RunSeconds(1);
///     renderer.SavePng("title.png");
///
/// Make it after the application, and before the frames in which cameras draw textures that should show. It may be
/// destroyed before or after the application.
class OffscreenRenderer {
public:
    enum class Pace {
        /// Frames cost next to nothing: only target textures are refreshed, now and then.
        OnRequest,
        /// Every frame is drawn to its end, as in a window.
        EveryFrame,
    };

    /// Throws when the machine has no OpenGL ES 3.0.
    explicit OffscreenRenderer(Pace pace = Pace::OnRequest);
    ~OffscreenRenderer();

    /// Draws the scene as it stands, and waits until that is done.
    void Draw();
    /// Both draw first. The picture is opaque.
    Texture Capture();
    void SavePng(const std::filesystem::path& path);
    /// Draws one camera, enabled or not, into its target texture, and returns that picture with its alpha.
    Texture Capture(const Camera& camera);

private:
    struct State;

    std::shared_ptr<State> state_;
};

}  // namespace engine

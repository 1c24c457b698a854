/*
 * Draws the game without a window and reads pictures back into textures or PNG files. The GL
 * objects live in a `State` whose context is made current before they are used. A system in the
 * draw phase either renders the screen each frame or just refreshes the cameras' target textures
 * now and then, depending on the pace. Captures draw afresh before they read.
 */
#include "engine/render/offscreen_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/gl/headless_context.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/roster.h"

#include <algorithm>

namespace engine {
namespace {

constexpr int kFramesBetweenRefreshes = 30;

/// Rows from the top, with straight alpha.
Texture ReadBack(const gl::Surface& surface, bool opaque) {
    const int rowSize = surface.width * 4;
    // Rows of 4-byte pixels meet GL's default pack alignment, so they arrive without padding.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rowSize) * surface.height);
    surface.Bind();
    glReadPixels(0, 0, surface.width, surface.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL delivers the bottom row first, so rows are swapped end for end; the middle row of an odd
    // height stays put.
    for (int row = 0; row < surface.height / 2; ++row) {
        const auto top = pixels.begin() + row * rowSize;
        std::swap_ranges(top, top + rowSize, pixels.end() - (row + 1) * rowSize);
    }
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Undoes the premultiplied alpha: a channel of 64 at alpha 128 becomes 127. Alpha 0 would
        // divide by zero, and 255 changes nothing.
        const int alpha = pixels[i + 3] = opaque ? 255 : pixels[i + 3];
        if (alpha == 0 || alpha == 255) continue;
        for (std::size_t channel = i; channel < i + 3; ++channel)
            pixels[channel] = std::min(pixels[channel] * 255 / alpha, 255);
    }
    return {surface.width, surface.height, Texture::Format::Rgba, std::move(pixels)};
}

}  // namespace

struct OffscreenRenderer::State {
    // Runs before the members are destroyed, so their GL names are deleted in the right context.
    ~State() { context.MakeCurrent(); }

    void Draw() {
        context.MakeCurrent();
        const Screen& screen = Screen::Get();
        // Has to follow `MakeCurrent`, because replacing the target both deletes and creates GL
        // objects.
        if (!output || output->AsSurface().width != screen.Width() || output->AsSurface().height != screen.Height()) {
            output.emplace(screen.Width(), screen.Height());
        }
        renderer.Draw(output->AsSurface());
        // Waits until the GPU has finished the frame.
        glFinish();
    }

    void RefreshTextures() {
        // Forgetting an entry is what makes its texture due again: one drawn at frame 100 is next
        // drawn at 130. Until then the map keeps the texture alive.
        std::erase_if(refreshedAt,
                      [](const auto& entry) { return Time::FrameCount() - entry.second >= kFramesBetweenRefreshes; });
        Roster<Camera>::Get().ForEach([&](const Camera& camera) {
            // The insertion succeeds only for a texture not yet listed, so of several cameras that
            // share one, the first in the roster draws it.
            if (camera.targetTexture && refreshedAt.try_emplace(camera.targetTexture, Time::FrameCount()).second) {
                context.MakeCurrent();
                renderer.DrawToTexture(camera);
            }
        });
    }

    // Declared first so that it is destroyed last, after the members that own GL objects.
    gl::HeadlessContext context;
    Renderer renderer;
    std::optional<gl::Target> output;
    std::map<std::shared_ptr<RenderTexture>, std::int64_t> refreshedAt;
};

OffscreenRenderer::OffscreenRenderer(Pace pace) : state_(std::make_shared<State>()) {
    // The system holds the state weakly, so it does nothing once the renderer is gone.
    App().AddSystem(Phase::Draw, [weak = std::weak_ptr(state_), pace] {
        if (const auto state = weak.lock()) pace == Pace::EveryFrame ? state->Draw() : state->RefreshTextures();
    });
}

OffscreenRenderer::~OffscreenRenderer() = default;

void OffscreenRenderer::Draw() {
    state_->Draw();
}

Texture OffscreenRenderer::Capture() {
    Draw();
    // Drawing has just made `output`, so it is set here. The alpha is overwritten with 255.
    return ReadBack(state_->output->AsSurface(), /*opaque=*/true);
}

void OffscreenRenderer::SavePng(const std::filesystem::path& path) {
    WritePng(Capture(), path);
}

Texture OffscreenRenderer::Capture(const Camera& camera) {
    if (!camera.targetTexture) throw Error("the camera has no target texture to capture");
    state_->context.MakeCurrent();
    // Keeps the alpha, so parts that the camera left see-through stay so in the picture.
    return ReadBack(state_->renderer.DrawToTexture(camera), /*opaque=*/false);
}

}  // namespace engine

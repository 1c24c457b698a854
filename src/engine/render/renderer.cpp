/*
 * Turns the scene into a frame on one output surface. Each camera gathers its drawables into the
 * shared `list_`, which the painter draws at once, either on the destination or on a scratch
 * surface that is copied there afterwards. Copies to the output wait in `pendingCopies_` and must
 * be carried out before anything is drawn straight onto it. The overlay comes last, at the
 * output's full size, and the frame ends by dropping caches that went unused.
 */
#include "engine/render/renderer.h"

#include "engine/render/camera.h"
#include "engine/render/draw_cache.h"
#include "engine/render/drawable.h"
#include "engine/render/lighting.h"
#include "engine/render/render_world.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/roster.h"

#include <algorithm>

namespace engine {
namespace {

/// The least that every OpenGL ES 3.0 driver offers.
constexpr int kSamples = 4;
/// Interface may be tilted out of the screen's plane by this many pixels.
constexpr float kOverlayDepth = 10000.0f;

int SamplesForQuality() {
    return Screen::Get().qualityLevel >= Screen::kHighQuality ? kSamples : 0;
}

std::vector<const Camera*> CamerasInOrder() {
    std::vector<const Camera*> cameras;
    Roster<Camera>::Get().ForEach([&](const Camera& camera) { cameras.push_back(&camera); });
    // False sorts before true, so cameras with a target texture come first and their pictures are
    // ready for the others to show. Within each group a lower depth is drawn earlier, and equal
    // depths keep the roster's order.
    std::ranges::stable_sort(cameras, {},
                             [](const Camera* camera) { return std::pair(!camera->targetTexture, camera->depth); });
    return cameras;
}

// A camera that clears only depth keeps the colours beneath it, so it does not count as covering.
bool CoversScreen(const Camera* camera) {
    return !camera->targetTexture && camera->clear != CameraClear::Depth;
}

// Clears to a premultiplied colour: red 1 with alpha 0.5 is stored as red 0.5.
void Clear(Color color) {
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace

Renderer::Renderer() {
    Screen::Get().graphicsDeviceName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

void Renderer::Draw(const gl::Surface& output) {
    const std::vector<const Camera*> cameras = CamerasInOrder();
    // When no camera clears the output's colour, what it held before would show through behind the
    // overlay.
    if (std::ranges::none_of(cameras, CoversScreen)) {
        output.Bind();
        Clear(Color::Black());
    }
    for (const Camera* camera : cameras) {
        if (camera->targetTexture) {
            DrawToTexture(*camera);
        } else if (camera->clear == CameraClear::Sky) {
            DrawIndirectly(*camera, output, Screen::Get().RenderScale(), SamplesForQuality(), /*deferCopy=*/true);
        } else {
            // Pictures of earlier cameras must reach the output first; copied later, they would
            // cover this one.
            CopyPending();
            DrawCamera(*camera, output);
        }
    }
    // The rasteriser's threads work on the world while this one gathers the interface. A copy would wait for them.
    glFlush();
    Collect(overlay_, nullptr, App().ScreenSize());
    overlay_.MergeOverlayRuns();
    // The world has to be in place before the interface is painted over it.
    CopyPending();
    DrawOverlay(output);

    DrawCache::Get().Trim();
    painter_.DropUnused();
    // Drops the surfaces that nothing asked for since the last frame's end, such as those of a
    // former window size. `pendingCopies_` points at scratch surfaces, so it must be empty by now.
    std::erase_if(scratch_, [](const auto& entry) { return !entry.second.used; });
    for (auto& [shape, scratch] : scratch_) scratch.used = false;
}

const gl::Surface& Renderer::DrawToTexture(const Camera& camera) {
    // A camera that clears only depth adds to the colours already in its texture. A scratch
    // surface would not hold them, so zero samples and a scale of 1 make it draw there directly.
    const int samples = camera.clear == CameraClear::Depth ? 0 : SamplesForQuality();
    const gl::Surface& surface = painter_.SurfaceOf(camera.targetTexture);
    DrawIndirectly(camera, surface, 1.0f, samples, /*deferCopy=*/false);
    return surface;
}

void Renderer::DrawIndirectly(const Camera& camera, const gl::Surface& destination, float scale, int samples,
                              bool deferCopy) {
    if (scale == 1.0f && samples == 0) return DrawCamera(camera, destination);

    // A tiny destination could round down to nothing, so each side keeps at least one pixel.
    const int width = std::max(RoundToInt(destination.width * scale), 1);
    const int height = std::max(RoundToInt(destination.height * scale), 1);
    const gl::Surface* picture = &Scratch(width, height, samples);
    DrawCamera(camera, *picture);
    // Samples can only be resolved into a surface of the same size and format, and a window's format is not ours.
    if (samples > 0 && (scale != 1.0f || destination.framebuffer == 0)) {
        // With 4 samples at scale 0.5, an output of 1920 by 1080 is drawn at 960 by 540, resolved
        // into a plain surface of that size, and only then stretched. A texture at scale 1 needs
        // just the one copy below.
        pendingCopies_.push_back({picture, &Scratch(width, height, 0)});
        picture = pendingCopies_.back().to;
    }
    pendingCopies_.push_back({picture, &destination});
    if (!deferCopy) CopyPending();
}

void Renderer::CopyPending() {
    // Order matters: a resolve is queued before the copy that reads its result.
    for (const auto& [from, to] : pendingCopies_) from->CopyTo(*to);
    pendingCopies_.clear();
}

void Renderer::DrawCamera(const Camera& camera, const gl::Surface& surface) {
    const Environment& environment = RenderWorld::Get().environment;
    Collect(list_, &camera, camera.PixelSize());
    surface.Bind();
    if (camera.clear == CameraClear::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else {
        Clear(camera.clear == CameraClear::Sky ? environment.fog : camera.background);
    }
    // The last argument is the ratio of surface pixels to the camera's own: 0.5 when a view 1080
    // high is drawn 540 high.
    painter_.Paint(list_, camera.ProjectionMatrix() * camera.ViewMatrix(),
                   Lighting::For(camera, environment, static_cast<float>(Time::Elapsed())),
                   surface.height / camera.PixelSize().y);
}

void Renderer::DrawOverlay(const gl::Surface& surface) {
    const Vec2 size = overlay_.TargetSize();
    surface.Bind();
    // Depth left by the cameras could hide parts of the interface that test it. When no run does,
    // the clear is spared.
    if (std::ranges::any_of(overlay_.Runs(), [](const auto& run) { return run.state.depthTest; })) {
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    painter_.Paint(overlay_, Mat4::Orthographic(0, size.x, 0, size.y, -kOverlayDepth, kOverlayDepth),
                   {.ambientSky = Vec3::One(), .ambientGround = Vec3::One()}, surface.height / size.y);
}

void Renderer::Collect(DrawList& list, const Camera* camera, Vec2 size) {
    list.Reset(camera, size);
    Roster<Drawable>::Get().ForEach([&](Drawable& drawable) {
        if (drawable.IsShownBy(camera)) drawable.Submit(list);
    });
}

// Equal sizes and sample counts share one surface, so a second request returns the same pixels,
// not a fresh target. References outlast later requests, because map entries do not move, but not
// the clean-up at the end of `Draw`.
const gl::Surface& Renderer::Scratch(int width, int height, int samples) {
    ScratchTarget& scratch = scratch_[{width, height, samples}];
    if (!scratch.target) scratch.target = std::make_unique<gl::Target>(width, height, samples);
    scratch.used = true;
    return scratch.target->AsSurface();
}

}  // namespace engine

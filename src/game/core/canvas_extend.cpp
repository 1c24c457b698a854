/*
 * Turns world positions and the pointer into positions for things on a canvas. Inputs become a
 * screen point first, and `ScreenToCanvas` then chooses by the canvas's mode.
 */
#include "game/core/canvas_extend.h"

#include "engine/render/camera.h"
#include "engine/scene/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {
namespace {

Vec3 ScreenToCanvas(Ref<Canvas> canvas, Vec3 screen, Ref<Camera> camera) {
    if (canvas->mode == Canvas::Mode::Overlay) return screen;
    if (canvas->mode == Canvas::Mode::World) return {};

    const auto rect = canvas->GetComponent<RectTransform>();
    // When the screen point can't be mapped onto the rect, the local origin stands in, so the
    // result is the world position of the rect's own origin.
    const Vec2 local = rect->ScreenToLocal({screen.x, screen.y}, camera.Get()).value_or(Vec2{});
    return rect->TransformPoint({local.x, local.y, 0});
}

}  // namespace

Vec3 CanvasExtend::CalculatePositionFromTransformToRectTransform(Ref<Canvas> canvas, Vec3 position,
                                                                 Ref<Camera> camera) {
    return ScreenToCanvas(canvas, camera->WorldToScreenPoint(position), camera);
}

Vec3 CanvasExtend::CalculatePositionFromMouseToRectTransform(Ref<Canvas> canvas, Ref<Camera> camera) {
    const Vec2 mouse = App().GetInput().PointerPosition();
    return ScreenToCanvas(canvas, {mouse.x, mouse.y, 0}, camera);
}

Vec3 CanvasExtend::CalculatePositionFromRectTransformToTransform(Ref<Canvas> canvas, Vec3 position,
                                                                 Ref<Camera> camera) {
    // On an overlay canvas positions are screen points already, so this one goes straight to the
    // world, with its z passed along.
    if (canvas->mode == Canvas::Mode::Overlay) return camera->ScreenToWorldPoint(position);
    return ScreenToCanvas(canvas, camera->WorldToScreenPoint(position), camera);
}

}  // namespace game

/*
 * Converts between the world, the viewport and the screen, for perspective and orthographic
 * cameras alike. SpanAt gives the size of the view at a depth, and the conversions in both
 * directions rest on it, so they undo each other. Screen points are viewport points times
 * PixelSize, and z is the depth in front of the camera throughout.
 */
#include "engine/render/camera.h"

#include "engine/render/texture.h"
#include "engine/scene/object.h"
#include "engine/scene/roster.h"

namespace engine {
namespace {

/// The width and height that the camera sees at a distance.
Vec2 SpanAt(const Camera& camera, float distance) {
    // At a field of view of 90 degrees and a distance of 10, half the height is 10; with an aspect
    // of 1.5 the span is 30 by 20. An orthographic camera ignores the distance.
    const float half =
        camera.orthographic ? camera.orthographicSize : distance * std::tan(camera.fieldOfView * kDegreesToRadians / 2);
    return Vec2{camera.Aspect(), 1.0f} * (2 * half);
}

}  // namespace

REGISTER_TYPE(Camera, Component)

Ref<Camera> Camera::Main() {
    Ref<Camera> main;
    Roster<Camera>::Get().ForEach([&](Camera& camera) {
        // The first enabled camera with the tag wins; without one the result is null.
        if (!main && camera.GetObject()->Tag() == "MainCamera") main = &camera;
    });
    return main;
}

Vec2 Camera::PixelSize() const {
    return targetTexture ? Vec2{float(targetTexture->Width()), float(targetTexture->Height())} : App().ScreenSize();
}

float Camera::Aspect() const {
    const Vec2 size = PixelSize();
    return size.x / size.y;
}

Mat4 Camera::ViewMatrix() const {
    const Quat inverse = GetTransform()->Rotation().Inverse();
    // This undoes the camera's own rotation and position, and leaves its scale out.
    return Mat4::Compose(inverse * -GetTransform()->Position(), inverse, Vec3::One());
}

Mat4 Camera::ProjectionMatrix() const {
    if (!orthographic) return Mat4::Perspective(fieldOfView, Aspect(), nearClip, farClip);
    const Vec2 half = SpanAt(*this, 0) / 2;
    return Mat4::Orthographic(-half.x, half.x, -half.y, half.y, nearClip, farClip);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 seen = ViewMatrix().TransformPoint(world);
    const Vec2 span = SpanAt(*this, seen.z);
    // In perspective, a point level with the camera has a span of zero to divide by, so it is put
    // in the middle.
    if (span.y == 0) return {0.5f, 0.5f, seen.z};
    return {seen.x / span.x + 0.5f, seen.y / span.y + 0.5f, seen.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Vec2 offset = Scale(viewport.XY() - Vec2{0.5f, 0.5f}, SpanAt(*this, viewport.z));
    return GetTransform()->Position() + GetTransform()->Rotation() * ToVec3(offset, viewport.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return Scale(WorldToViewportPoint(world), ToVec3(PixelSize(), 1));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Vec2 size = PixelSize();
    return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // Joining the points on the near and far planes suits both projections. The ray starts on the
    // near plane, so distances along it count from there.
    const Vec3 origin = ScreenToWorldPoint(ToVec3(screen, nearClip));
    return {origin, (ScreenToWorldPoint(ToVec3(screen, farClip)) - origin).Normalized()};
}

void Camera::OnEnable() {
    Roster<Camera>::Get().Add(this);
}

void Camera::OnDisable() {
    Roster<Camera>::Get().Remove(this);
}

}  // namespace engine
